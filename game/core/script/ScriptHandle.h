#pragma once

#include <type_traits>

namespace kelvo {

// The accessors that a script class of handles binds: a handle finds its object
// anew on every use (Handle::Find, null once the object is gone); reading
// through a handle that finds nothing gives the value's default, writing
// through it does nothing.
template <typename Handle, auto Get>
auto HandleGet(Handle const& handle)
{
    auto const* object = handle.Find();
    using Value = std::decay_t<decltype((object->*Get)())>;
    return object ? Value((object->*Get)()) : Value();
}

template <typename Setter>
struct SetterArgument;

template <typename Object, typename Argument>
struct SetterArgument<void (Object::*)(Argument)> {
    using Type = Argument;
};

template <typename Handle, auto Set>
void HandleSet(Handle const& handle, typename SetterArgument<decltype(Set)>::Type value)
{
    if (auto* object = handle.Find())
        (object->*Set)(value);
}

}
