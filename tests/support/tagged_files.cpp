/*
 * Test helpers that save a small one-colour JPEG, change a file's tags through a separate exiftool
 * process, and add a model row whose cached metadata is loaded from given tags.
 */
#include "support/tagged_files.h"

#include "app/exif_cache.h"
#include "app/table_data_model.h"
#include "support/child_process.h"

#include <QColor>
#include <QImage>

namespace test_support {

bool write_jpeg(const QString& path)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image.save(path, "JPEG");
}

QString exiftool_assign(const QString& path, const QStringList& assignments)
{
    const child_result result = run_program(QStringLiteral("exiftool"),
                                            QStringList{QStringLiteral("-overwrite_original")} + assignments
                                                + QStringList{path});
    // Success only when the run neither crashed nor failed and exiftool reported one updated file;
    // otherwise both streams are returned so the test can show them.
    if (!result.crashed_or_failed() && result.stdout_text().contains(QLatin1String("1 image files updated")))
        return QString();
    return result.stdout_text() + result.stderr_text();
}

void add_row_with_tags(table_data_model& model, const QString& path, const exif_tag_map& tags)
{
    model.add_file(path, true);
    const auto cache = exif_cache::instance();
    // Any entry already cached for path is dropped before load_tags fills it from tags.
    cache->values.remove(path);
    cache->load_tags(path, tags);
}

} // namespace test_support
