/*
 * Defines one object for each named cell property declared in the header. The order of these
 * definitions sets each property's id, so inserting or moving a line shifts the id of every
 * property after it.
 */
#include "orv/qt/properties.h"

// Definition order is creation order: it gives the ids.
namespace orv::qt::property {

property_type<int, 4> margin;
property_type<int, 1> margin_top;
property_type<int, 1> margin_bottom;
property_type<int, 1> margin_left;
property_type<int, 1> margin_right;
property_type<int, 4> padding;
property_type<int, 1> padding_top;
property_type<int, 1> padding_bottom;
property_type<int, 1> padding_left;
property_type<int, 1> padding_right;
property_type<int, 1> width;
property_type<int, 1> height;
property_type<int, 2> size;
property_type<QString, 1> style_sheet;
property_type<QString, 1> background_style_sheet;
flag_property background_disable;
property_type<int, 1> row_height;
property_type<int, 1> row_span;
property_type<int, 1> column_span;
property_type<int, 1> column_width;
flag_property hide;
flag_property disable;
property_type<int, 1> cell_column_width;
flag_property newline;
property_type<int, 1> offset_x;
property_type<int, 1> offset_y;
property_type<int, 2> offset;
flag_property widget_size;
// This is the last definition, so it gets the highest id, 28. A property appended below it would
// get 29 and leave every existing id unchanged.
flag_property widget_size_as_cell_column_width;

} // namespace orv::qt::property
