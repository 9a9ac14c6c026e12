<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MainWindow</name>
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
</TS>
