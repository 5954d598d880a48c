/*
 * Holds the parts of the serializer that do not depend on the value's type: reading CBOR into a
 * tree of limited depth, comparing two trees, and masking floats that are unsafe to cast to an
 * integer. Deserialize reads the tree, tries a masked copy first if one is needed, converts the
 * real tree and compares it with the value written back. The running formatter is kept per thread,
 * so threads sharing one do not disturb each other.
 */
#include "framework/persistence/BinaryFormatter.h"

#include <cmath>
#include <limits>

namespace Tolvan {

namespace {
thread_local const BinaryFormatter* t_current = nullptr;

// Builds the tree as the library's own reader does, but refuses to open an array or a map past
// kMaxCborDepth, before the reader recurses into it.
class DepthLimitedBuilder {
public:
    // The true lets the library's builder throw on a parse error; ReadCborTree turns that into a
    // SerializationError.
    explicit DepthLimitedBuilder(Json& result) : m_builder(result, true) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return m_builder.number_float(value, text);
    }
    bool string(Json::string_t& value) { return m_builder.string(value); }
    bool binary(Json::binary_t& value) { return m_builder.binary(value); }
    bool start_object(std::size_t size) { return Enter() && m_builder.start_object(size); }
    bool key(Json::string_t& value) { return m_builder.key(value); }
    bool end_object() {
        // Leaving a container gives its level back, so the limit applies to nesting and not to the
        // number of containers.
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && m_builder.start_array(size); }
    bool end_array() {
        --m_depth;
        return m_builder.end_array();
    }
    template <class Exception> bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return m_builder.parse_error(position, token, error);
    }

    bool tooDeep() const { return m_bTooDeep; }

private:
    bool Enter() {
        // The 64th open level passes and the 65th is refused. Returning false ends the parse, and
        // the flag keeps the reason, which sax_parse's plain false cannot tell.
        if (++m_depth > detail::kMaxCborDepth) {
            m_bTooDeep = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_builder;
    int m_depth = 0;
    bool m_bTooDeep = false;
};

bool SameNumber(const Json& a, const Json& b) {
    using Kind = Json::value_t;
    // An integer never equals a float, not even 3 and 3.0. This is what rejects 3.75 read into an
    // int: it is written back as the integer 3.
    if (a.type() == Kind::number_float || b.type() == Kind::number_float) {
        if (a.type() != b.type())
            return false;
        const double x = a.get_ref<const Json::number_float_t&>();
        const double y = b.get_ref<const Json::number_float_t&>();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // Both integers; CBOR reads every non-negative one as unsigned, a converter writes signed.
    const bool aNegative = a.type() == Kind::number_integer && a.get_ref<const Json::number_integer_t&>() < 0;
    const bool bNegative = b.type() == Kind::number_integer && b.get_ref<const Json::number_integer_t&>() < 0;
    // Signs are settled before the unsigned comparison below, where -1 would turn into
    // 18446744073709551615 and equal that number.
    if (aNegative || bNegative)
        return aNegative && bNegative &&
               a.get_ref<const Json::number_integer_t&>() == b.get_ref<const Json::number_integer_t&>();
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
}

bool IsCastUnsafe(double value) { return !(value > -1.0 && value < 128.0); }

// Replaces the cast-unsafe floats of `tree` in place; whether there was one.
bool MaskCastUnsafe(Json& tree) {
    switch (tree.type()) {
    case Json::value_t::number_float: {
        const double value = tree.get_ref<const Json::number_float_t&>();
        if (!IsCastUnsafe(value))
            return false;
        // 1e300 becomes 0.1, which a float field cannot give back exactly, so only a double
        // accepts it. 200.0, NaN and infinity become 0.5, which a float keeps exactly but an
        // integer field turns into 0.
        const bool beyondFloat =
            std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max());
        tree = beyondFloat ? 0.1 : 0.5;
        return true;
    }
    case Json::value_t::array:
    case Json::value_t::object: {
        bool masked = false;
        // The recursive call stands before the ||, so that a masked element does not short-circuit
        // the masking of those after it.
        for (Json& element : tree)
            masked = MaskCastUnsafe(element) || masked;
        return masked;
    }
    default:
        return false;
    }
}

bool HasCastUnsafe(const Json& tree) {
    switch (tree.type()) {
    case Json::value_t::number_float:
        return IsCastUnsafe(tree.get_ref<const Json::number_float_t&>());
    case Json::value_t::array:
    case Json::value_t::object:
        for (const Json& element : tree)
            if (HasCastUnsafe(element))
                return true;
        return false;
    default:
        return false;
    }
}

} // namespace

const BinaryFormatter* BinaryFormatter::current() {
    return t_current;
}

// Remembers the formatter that was running, so that a nested call from a converter gives it back
// on leaving, also when an exception is thrown.
BinaryFormatter::Scope::Scope(const BinaryFormatter* formatter) : m_previous(t_current) {
    t_current = formatter;
}

BinaryFormatter::Scope::~Scope() {
    t_current = m_previous;
}

namespace detail {

Json ReadCborTree(std::span<const std::uint8_t> bytes) {
    Json tree;
    DepthLimitedBuilder builder(tree);
    bool complete = false;
    try {
        // The last argument makes the parse strict: bytes left over after the value are an error.
        complete = Json::sax_parse(bytes.begin(), bytes.end(), &builder, Json::input_format_t::cbor, true);
    } catch (const std::exception& error) {
        throw SerializationError(error.what());
    }
    // Tested before completeness, because a refused level also leaves complete false and would get
    // the less exact message.
    if (builder.tooDeep())
        throw SerializationError("the value is nested deeper than " + std::to_string(kMaxCborDepth) + " levels");
    if (!complete)
        throw SerializationError("the bytes are no complete value");
    return tree;
}

bool SameTree(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number())
        return SameNumber(a, b);
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::array: {
        // Unlike objects, arrays must match in length, since their elements are paired by
        // position.
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i]))
                return false;
        return true;
    }
    case Json::value_t::object: {
        // Only the fields both sides hold must agree: a record saved before a field was added
        // (the reader defaulted it) or after one was dropped (the reader ignored it) still reads.
        for (auto x = a.begin(); x != a.end(); ++x) {
            // Walking only a's keys is enough, as a key missing on either side is no mismatch:
            // {"n":1} agrees with {"n":1,"k":2}, but not with {"n":2}.
            const auto y = b.find(x.key());
            if (y != b.end() && !SameTree(x.value(), *y))
                return false;
        }
        return true;
    }
    default:
        return a == b; // null, bool, string, binary
    }
}

// The search comes first so that a tree without such floats is neither copied nor converted twice
// by FromJson.
std::optional<Json> CastSafeShape(const Json& tree) {
    if (!HasCastUnsafe(tree))
        return std::nullopt;
    Json shape = tree;
    MaskCastUnsafe(shape);
    return shape;
}

} // namespace detail

} // namespace Tolvan
