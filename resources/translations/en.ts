<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message numerus="yes">
        <source>Trying to alter/set timezone of %n CR3 image(s).
The CR3 format does not support timezone information.
All other values except the timezone will work normally.</source>
        <translation>
            <numerusform>Trying to alter/set timezone of %n CR3 image.
The CR3 format does not support timezone information.
All other values except the timezone will work normally.</numerusform>
            <numerusform>Trying to alter/set timezone of %n CR3 images.
The CR3 format does not support timezone information.
All other values except the timezone will work normally.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) would be assigned a recording time prior to the 1st of January 1972 00:00:00.
The files system time can&apos;t be altered to times before this point.
If you continue the files date/time according to your operating system might not be correct (i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).
The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 00:00:00 will be saved correctly.</source>
        <translation>
            <numerusform>%n file would be assigned a recording time prior to the 1st of January 1972 00:00:00.
The files system time can&apos;t be altered to times before this point.
If you continue the files date/time according to your operating system might not be correct (i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).
The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 00:00:00 will be saved correctly.</numerusform>
            <numerusform>%n files would be assigned a recording time prior to the 1st of January 1972 00:00:00.
The files system time can&apos;t be altered to times before this point.
If you continue the files date/time according to your operating system might not be correct (i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).
The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 00:00:00 will be saved correctly.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) do not have any timezone information set and you have not specified a timezone to use.
If you continue your computers local timezone will be used.

Warning: Adding the timezone to an image can not be undone.</source>
        <translation>
            <numerusform>%n file does not have any timezone information set and you have not specified a timezone to use.
If you continue your computers local timezone will be used.

Warning: Adding the timezone to an image can not be undone.</numerusform>
            <numerusform>%n files do not have any timezone information set and you have not specified a timezone to use.
If you continue your computers local timezone will be used.

Warning: Adding the timezone to an image can not be undone.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>failed_files_question</name>
    <message numerus="yes">
        <source>Do you want to keep the changes in the other %n file(s)?</source>
        <translation>
            <numerusform>Do you want to keep the changes in the other file?</numerusform>
            <numerusform>Do you want to keep the changes in the other %n files?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) could not be fixed:</source>
        <translation>
            <numerusform>The following file could not be fixed:</numerusform>
            <numerusform>The following %n files could not be fixed:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) could not be restored:</source>
        <translation>
            <numerusform>The following file could not be restored:</numerusform>
            <numerusform>The following %n files could not be restored:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) were fixed, but ExifTool warned that it changed more in them:</source>
        <translation>
            <numerusform>The following file was fixed, but ExifTool warned that it changed more in it:</numerusform>
            <numerusform>The following %n files were fixed, but ExifTool warned that it changed more in them:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) were restored, but ExifTool warned of changes that the undo does not take back:</source>
        <translation>
            <numerusform>The following file was restored, but ExifTool warned of changes that the undo does not take back:</numerusform>
            <numerusform>The following %n files were restored, but ExifTool warned of changes that the undo does not take back:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) were left out:</source>
        <translation>
            <numerusform>The following file was left out:</numerusform>
            <numerusform>The following %n files were left out:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Datewell found files of its own that a Datewell that was ended had left, belonging to the following %n file(s) or folder(s):</source>
        <translation>
            <numerusform>Datewell found files of its own that a Datewell that was ended had left, belonging to the following file or folder:</numerusform>
            <numerusform>Datewell found files of its own that a Datewell that was ended had left, belonging to the following %n files or folders:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>unanswered_disk_message</name>
    <message numerus="yes">
        <source>The disk that holds this file does not answer:
%1
Datewell waits for it up to %n second(s) in all.
Ctrl+Q or closing the window quits now.</source>
        <translation>
            <numerusform>The disk that holds this file does not answer:
%1
Datewell waits for it up to %n second in all.
Ctrl+Q or closing the window quits now.</numerusform>
            <numerusform>The disk that holds this file does not answer:
%1
Datewell waits for it up to %n seconds in all.
Ctrl+Q or closing the window quits now.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ExifTool has not answered about this file for %n second(s):
%1
Datewell waits for its answer up to %2 seconds in all.
Ctrl+Q or closing the window quits now.</source>
        <translation>
            <numerusform>ExifTool has not answered about this file for %n second:
%1
Datewell waits for its answer up to %2 seconds in all.
Ctrl+Q or closing the window quits now.</numerusform>
            <numerusform>ExifTool has not answered about this file for %n seconds:
%1
Datewell waits for its answer up to %2 seconds in all.
Ctrl+Q or closing the window quits now.</numerusform>
        </translation>
    </message>
</context>
</TS>
