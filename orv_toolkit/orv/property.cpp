/*
 * Builds property vectors from comma expressions and single arguments, and compares properties by
 * id. Each vector holds pointers to the caller's property objects, so those objects must outlive
 * the vector.
 */
#include "orv/property.h"

namespace orv {

// Starts at 0, so the first property constructed gets id 0, and ids follow construction order.
int _type_counter = 0;

std::vector<property*> property::operator,(std::vector<property*> vector)
{
    vector.push_back(this);
    return vector;
}

std::vector<property*> property::operator,(property& next)
{
    return {this, &next};
}

std::vector<property*> operator,(std::vector<property*> vector, property& next)
{
    vector.push_back(&next);
    return vector;
}

bool operator==(const property* lhs, const property& rhs)
{
    return lhs != nullptr && lhs->type == rhs.type;
}

std::vector<property*> make_property_vector()
{
    return {};
}

std::vector<property*> _convert_to_property_vector(flag_property& flag)
{
    return {&flag};
}

std::vector<property*> _convert_to_property_vector(property& single)
{
    return {&single};
}

std::vector<property*> _convert_to_property_vector(std::vector<property*> vector)
{
    return vector;
}

} // namespace orv
