/*
 * Adds a row for a file, then drops its cached metadata and reloads it from the given tags.
 */
#include "support/model_rows.h"

#include "app/exif_cache.h"
#include "app/table_data_model.h"

namespace test_support {

void add_row_with_tags(table_data_model& model, const QString& path, const exif_tag_map& tags)
{
    model.add_file(path, true);
    const auto cache = exif_cache::instance();
    cache->values.remove(path);
    cache->load_tags(path, tags);
}

} // namespace test_support
