#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace orv {

// Hands out the ids of properties: every property takes the next value.
extern int _type_counter;

// A named kind of setting, identified by its id. The named properties are
// global objects: a caller sets the value in the global object and passes a
// pointer to it in a property vector, which is applied right away.
struct property
{
    property() : type(_type_counter++) {}
    virtual ~property() = default;
    property(const property&) = default;
    property& operator=(const property&) = default;

    // Appends this property to `vector` and returns it.
    std::vector<property*> operator,(std::vector<property*> vector);
    // Starts a vector of this property and `next`, in this order.
    std::vector<property*> operator,(property& next);

    int type;
};

// Appends `next` to `vector`, so that (a, b, c) lists the properties in
// reading order.
std::vector<property*> operator,(std::vector<property*> vector, property& next);

// Two properties are the same kind exactly when their ids are equal.
bool operator==(const property* lhs, const property& rhs);

// A property with its current value: `value` for one element, `values` for N.
template <typename T, std::size_t N = 1>
struct property_type : property
{
    std::vector<T> values = std::vector<T>(N);

    template <typename... Args, typename = std::enable_if_t<sizeof...(Args) == N>>
    property_type& operator()(Args... args)
    {
        values = {T(args)...};
        return *this;
    }
};

template <typename T>
struct property_type<T, 1> : property
{
    T value{};

    property_type& operator()(T new_value)
    {
        value = new_value;
        return *this;
    }
};

// A flag: its presence in a vector is all it says.
template <>
struct property_type<void, 1> : property
{
};

using flag_property = property_type<void, 1>;

std::vector<property*> make_property_vector();
std::vector<property*> _convert_to_property_vector(flag_property& flag);
std::vector<property*> _convert_to_property_vector(property& single);
std::vector<property*> _convert_to_property_vector(std::vector<property*> vector);

// Joins any number of properties and property vectors, in argument order.
template <typename... Args>
std::vector<property*> join_property_vectors(Args&&... args)
{
    std::vector<property*> joined;
    (
        [&joined](std::vector<property*> part) { joined.insert(joined.end(), part.begin(), part.end()); }(
            _convert_to_property_vector(std::forward<Args>(args))),
        ...);
    return joined;
}

} // namespace orv
