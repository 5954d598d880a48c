#include "framework/persistence/BinaryFormatter.h"

namespace Tolvan {

namespace {
thread_local const BinaryFormatter* t_current = nullptr;
} // namespace

const BinaryFormatter* BinaryFormatter::current() {
    return t_current;
}

BinaryFormatter::Scope::Scope(const BinaryFormatter* formatter) : m_previous(t_current) {
    t_current = formatter;
}

BinaryFormatter::Scope::~Scope() {
    t_current = m_previous;
}

} // namespace Tolvan
