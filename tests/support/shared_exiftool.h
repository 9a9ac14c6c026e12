#pragma once

#include "support/child_process.h"

#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

namespace test_support {

// One exiftool command line that stays open (exiftool -stay_open) for the
// commands that test_files and exiftool_reader run, while an instance lives:
// a test program that makes and reads many files starts ExifTool once
// instead of for every command. Without one, each command starts an
// exiftool of its own. A test that counts the exiftool children of its
// process (those of the program's bridge) does without it.
class shared_exiftool
{
public:
    shared_exiftool();
    ~shared_exiftool();
    shared_exiftool(const shared_exiftool&) = delete;
    shared_exiftool& operator=(const shared_exiftool&) = delete;

private:
    friend child_result run_exiftool(const QStringList& arguments);
    // What the command `given` printed; nothing when an argument cannot be
    // passed as a line of ExifTool's argument file as it stands, or the
    // process does not answer (it is then started anew for the next one).
    std::optional<child_result> run(const QStringList& given);
    bool start();

    std::unique_ptr<QProcess> process;
    int commands = 0;
};

// Runs "exiftool <arguments>" to its end and collects both streams: through
// the shared_exiftool that lives, if one does (exit_code 0 unless ExifTool
// printed an error), else as a program of its own.
child_result run_exiftool(const QStringList& arguments);

} // namespace test_support
