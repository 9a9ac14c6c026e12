/*
 * Returns a copy of an ExifTool tag map with several groups of tags removed: the names in
 * exiftool_data::forbidden_tags, the Look* tags, thumbnail and image-structure tags, and FileName
 * and Directory unless the caller keeps them. The caller's map is never changed, and a local
 * helper removes each name of a list in turn.
 */
#include "exiftool/exiftool.h"
#include "exiftool/exiftool_data.h"

#include <QStringList>

namespace orv {

namespace {

void remove_names(exif_tag_map& tags, const QStringList& names)
{
    for (const QString& name : names)
        tags.remove(name);
}

} // namespace

exif_tag_map exiftool::remove_nonwriteable_tags(const exif_tag_map& tags, bool keep_file_location)
{
    // Static, so each list is built once, on the first call, and shared by every later call.
    static const QStringList look_names{
        QStringLiteral("LookAmount"),
        QStringLiteral("LookGroup"),
        QStringLiteral("LookName"),
        QStringLiteral("LookParametersCameraProfile"),
        QStringLiteral("LookParametersConvertToGrayscale"),
        QStringLiteral("LookParametersLookTable"),
        QStringLiteral("LookParametersProcessVersion"),
        QStringLiteral("LookParametersToneCurvePV2012"),
        QStringLiteral("LookParametersToneCurvePV2012Blue"),
        QStringLiteral("LookParametersToneCurvePV2012Green"),
        QStringLiteral("LookParametersToneCurvePV2012Red"),
        QStringLiteral("LookParametersVersion"),
        QStringLiteral("LookSupportsAmount"),
        QStringLiteral("LookSupportsMonochrome"),
        QStringLiteral("LookSupportsOutputReferred"),
        QStringLiteral("LookUuid"),
        QStringLiteral("OverrideLookVignette"),
    };
    static const QStringList file_location_names{QStringLiteral("FileName"), QStringLiteral("Directory")};
    static const QStringList image_structure_names{
        QStringLiteral("ThumbnailLength"),  QStringLiteral("ThumbnailOffset"),
        QStringLiteral("ThumbnailImage"),   QStringLiteral("PhotoshopThumbnail"),
        QStringLiteral("Compression"),      QStringLiteral("BitsPerSample"),
        QStringLiteral("SamplesPerPixel"),  QStringLiteral("YCbCrPositioning"),
        QStringLiteral("YCbCrSubSampling"), QStringLiteral("ComponentsConfiguration"),
        QStringLiteral("ImageHeight"),      QStringLiteral("ImageWidth"),
    };

    exif_tag_map result = tags;
    // A string_view need not end in a NUL, so its length is passed explicitly.
    for (const std::string_view name : exiftool_data::forbidden_tags)
        result.remove(QString::fromUtf8(name.data(), int(name.size())));
    remove_names(result, look_names);
    // ExifTool treats writing FileName or Directory as renaming or moving the file.
    if (!keep_file_location)
        remove_names(result, file_location_names);
    remove_names(result, image_structure_names);
    return result;
}

} // namespace orv
