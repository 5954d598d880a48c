#pragma once
// Text helpers. Texts are UTF-8; an absent text is passed as an empty one, which every function
// here treats the same way.

#include <string>
#include <string_view>

namespace Tolvan {

namespace StringExtensions {

// add when source is empty; source when add is empty; else source + delimeter + add.
std::string Attach(std::string_view source, std::string_view add, std::string_view delimeter);

// The last segment of the path of an absolute address ("https://host/a/b.png?x=1" gives
// "b.png"), kept percent-encoded so it never holds a path separator; "" for a path that ends in
// a separator or a dot segment. For a text that is not an absolute address, logs the error
// "StringExtensions.GetFileNameFromUrl({0}) is failed!" and gives "".
std::string GetFileNameFromUrl(std::string_view url);

} // namespace StringExtensions

} // namespace Tolvan
