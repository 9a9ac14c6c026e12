#pragma once

#include <map>
#include <string>

// The source revisions of the program's components, compiled in by the build:
// the short commit hash of each component, "-dirty" when it was built from
// uncommitted changes.
class git_version
{
public:
    using version_map = std::map<std::string, std::string>;

    // The application's revision.
    static std::string version();

    // Component name to revision: "application", "orv_infrastructure", "orv_toolkit".
    static version_map versions();

    // One line per component, in name order:
    // "Component: <name>\tVersion: <revision>\n".
    static std::string versions_formatted();

private:
    static const version_map _versions;
};
