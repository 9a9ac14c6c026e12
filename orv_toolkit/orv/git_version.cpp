/*
 * Holds each component's compiled-in revision in a map sorted by component name, and hands it out
 * whole, by the application's key or as text.
 */
#include "orv/git_version.h"

#include "git_revisions.h"

const git_version::version_map git_version::_versions = {
    {"application", DATEWELL_APPLICATION_REVISION},
    {"orv_infrastructure", DATEWELL_INFRASTRUCTURE_REVISION},
    {"orv_toolkit", DATEWELL_TOOLKIT_REVISION},
};

std::string git_version::version()
{
    // at() would throw std::out_of_range for a missing key, but the map above always has an
    // "application" entry.
    return _versions.at("application");
}

git_version::version_map git_version::versions()
{
    return _versions;
}

std::string git_version::versions_formatted()
{
    std::string text;
    for (const auto& [component, revision] : _versions)
        text += "Component: " + component + "\tVersion: " + revision + "\n";
    return text;
}
