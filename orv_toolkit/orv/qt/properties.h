#pragma once

#include "orv/property.h"

#include <QString>

// The named properties of the grid layout's cells. They are created at
// start-up in this order, so their ids are 0 to 28.
namespace orv::qt::property {

extern property_type<int, 4> margin;          // top, right, bottom, left
extern property_type<int, 1> margin_top;
extern property_type<int, 1> margin_bottom;
extern property_type<int, 1> margin_left;
extern property_type<int, 1> margin_right;
extern property_type<int, 4> padding;         // top, right, bottom, left
extern property_type<int, 1> padding_top;
extern property_type<int, 1> padding_bottom;
extern property_type<int, 1> padding_left;
extern property_type<int, 1> padding_right;
extern property_type<int, 1> width;
extern property_type<int, 1> height;
extern property_type<int, 2> size;            // width, height
extern property_type<QString, 1> style_sheet;
extern property_type<QString, 1> background_style_sheet;
extern flag_property background_disable;
extern property_type<int, 1> row_height;
extern property_type<int, 1> row_span;
extern property_type<int, 1> column_span;
extern property_type<int, 1> column_width;
extern flag_property hide;
extern flag_property disable;
extern property_type<int, 1> cell_column_width;
extern flag_property newline;
extern property_type<int, 1> offset_x;
extern property_type<int, 1> offset_y;
extern property_type<int, 2> offset;          // x, y
extern flag_property widget_size;
extern flag_property widget_size_as_cell_column_width;

} // namespace orv::qt::property
