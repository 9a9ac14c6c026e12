<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>Datewell</source>
        <translation>Datewell</translation>
    </message>
    <message>
        <source>Change application settings</source>
        <translation>Anwendungseinstellungen ändern</translation>
    </message>
    <message>
        <source>Show information about the application</source>
        <translation>Informationen über die Anwendung anzeigen</translation>
    </message>
    <message>
        <source>Show documentation, shortcuts and usage information</source>
        <translation>Dokumentation, Tastenkürzel und Hinweise zur Bedienung anzeigen</translation>
    </message>
    <message>
        <source>Apply changes to the timestamps of the images</source>
        <translation>Änderungen auf die Zeitstempel der Bilder anwenden</translation>
    </message>
    <message>
        <source>Undo the last set of timestamp changes</source>
        <translation>Die letzten Änderungen der Zeitstempel rückgängig machen</translation>
    </message>
    <message>
        <source>Load images</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>Clear list of loaded images</source>
        <translation>Liste der geladenen Bilder leeren</translation>
    </message>
    <message>
        <source>Change the timestamps of the photos by this value (positive and negative values can be used)</source>
        <translation>Die Zeitstempel der Fotos um diesen Wert ändern (positive und negative Werte sind möglich)</translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>%v of %m</source>
        <translation>%v von %m</translation>
    </message>
    <message>
        <source>Fixing time</source>
        <translation>Zeit wird korrigiert</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Dateien werden geladen</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>Fortfahren?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The new recording time lies outside the years 1 to 9999.</source>
        <translation>Die neue Aufnahmezeit liegt außerhalb der Jahre 1 bis 9999.</translation>
    </message>
    <message>
        <source>Supported Files(%1)</source>
        <translation>Unterstützte Dateien (%1)</translation>
    </message>
    <message>
        <source>Select files</source>
        <translation>Dateien auswählen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The help page could not be written to %1.</source>
        <translation>Die Hilfeseite konnte nicht unter %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>Application language changed</source>
        <translation>Sprache der Anwendung geändert</translation>
    </message>
    <message>
        <source>The application language has been changed.
The application needs to be restarted to use the new language.</source>
        <translation>Die Sprache der Anwendung wurde geändert.
Die Anwendung muss neu gestartet werden, um die neue Sprache zu verwenden.</translation>
    </message>
    <message>
        <source>Continue working</source>
        <translation>Weiterarbeiten</translation>
    </message>
    <message>
        <source>Quit now</source>
        <translation>Jetzt beenden</translation>
    </message>
    <message>
        <source>No web browser could be opened for the help page. It has been written to
%1
and can be opened in any web browser.</source>
        <translation>Für die Hilfeseite konnte kein Webbrowser geöffnet werden. Sie wurde gespeichert unter
%1
und kann in jedem Webbrowser geöffnet werden.</translation>
    </message>
    <message>
        <source>The new time zone lies outside UTC-12:00 to UTC+14:00.</source>
        <translation>Die neue Zeitzone liegt außerhalb von UTC-12:00 bis UTC+14:00.</translation>
    </message>
    <message>
        <source>ExifTool read nothing from the file (it could not read it, or gave no answer in time), so it has no recording time to change.</source>
        <translation>ExifTool hat nichts aus der Datei gelesen (es konnte sie nicht lesen oder hat nicht rechtzeitig geantwortet); sie hat daher keine Aufnahmezeit, die geändert werden könnte.</translation>
    </message>
    <message>
        <source>The recording time %1 does not exist in this computer&apos;s time zone: it falls into the hour skipped when daylight saving time begins.</source>
        <translation>Die Aufnahmezeit %1 gibt es in der Zeitzone dieses Computers nicht: Sie fällt in die Stunde, die beim Beginn der Sommerzeit übersprungen wird.</translation>
    </message>
    <message>
        <source>The file holds no readable recording time.</source>
        <translation>Die Datei enthält keine lesbare Aufnahmezeit.</translation>
    </message>
    <message>
        <source>The new recording time does not exist in this computer&apos;s time zone: it falls into the hour skipped when daylight saving time begins.</source>
        <translation>Die neue Aufnahmezeit gibt es in der Zeitzone dieses Computers nicht: Sie fällt in die Stunde, die beim Beginn der Sommerzeit übersprungen wird.</translation>
    </message>
    <message>
        <source>A date of the file is stored in a form that ExifTool cannot write back as it stands, so the undo could not restore it.</source>
        <translation>Ein Datum der Datei ist in einer Form gespeichert, die ExifTool nicht unverändert zurückschreiben kann; das Rückgängigmachen könnte es daher nicht wiederherstellen.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) do not have any timezone information set and you have not specified a timezone to use.
If you continue your computers local timezone will be used.

Warning: Adding the timezone to an image can not be undone.</source>
        <translation>
            <numerusform>%n Datei enthält keine Zeitzoneninformation und Sie haben keine Zeitzone angegeben.
Wenn Sie fortfahren, wird die lokale Zeitzone Ihres Computers verwendet.

Achtung: Das Hinzufügen der Zeitzone zu einem Bild kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>%n Dateien enthalten keine Zeitzoneninformation und Sie haben keine Zeitzone angegeben.
Wenn Sie fortfahren, wird die lokale Zeitzone Ihres Computers verwendet.

Achtung: Das Hinzufügen der Zeitzone zu einem Bild kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Trying to alter/set timezone of %n CR3 image(s).
The CR3 format does not support timezone information.
All other values except the timezone will work normally.</source>
        <translation>
            <numerusform>Es wird versucht, die Zeitzone von %n CR3-Bild zu ändern bzw. zu setzen.
Das CR3-Format unterstützt keine Zeitzoneninformation.
Alle anderen Werte außer der Zeitzone werden wie gewohnt geändert.</numerusform>
            <numerusform>Es wird versucht, die Zeitzone von %n CR3-Bildern zu ändern bzw. zu setzen.
Das CR3-Format unterstützt keine Zeitzoneninformation.
Alle anderen Werte außer der Zeitzone werden wie gewohnt geändert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) would be assigned a recording time prior to the 1st of January 1972 00:00:00.
The files system time can&apos;t be altered to times before this point.
If you continue the files date/time according to your operating system might not be correct (i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).
The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 00:00:00 will be saved correctly.</source>
        <translation>
            <numerusform>%n Datei würde eine Aufnahmezeit vor dem 1. Januar 1972 00:00:00 erhalten.
Die Dateisystemzeit kann nicht auf einen Zeitpunkt davor gesetzt werden.
Wenn Sie fortfahren, ist das Datum bzw. die Uhrzeit der Dateien laut Ihrem Betriebssystem möglicherweise nicht korrekt (z. B. als Datum in der Zukunft angezeigt oder einfach beim 1. Januar 1972 stehen geblieben).
Die EXIF-Zeitstempel kommen damit zurecht: Daten vor dem 1. Januar 1972 00:00:00 werden korrekt gespeichert.</numerusform>
            <numerusform>%n Dateien würden eine Aufnahmezeit vor dem 1. Januar 1972 00:00:00 erhalten.
Die Dateisystemzeit kann nicht auf einen Zeitpunkt davor gesetzt werden.
Wenn Sie fortfahren, ist das Datum bzw. die Uhrzeit der Dateien laut Ihrem Betriebssystem möglicherweise nicht korrekt (z. B. als Datum in der Zukunft angezeigt oder einfach beim 1. Januar 1972 stehen geblieben).
Die EXIF-Zeitstempel kommen damit zurecht: Daten vor dem 1. Januar 1972 00:00:00 werden korrekt gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Fix time</source>
        <translation>Zeit korrigieren</translation>
    </message>
    <message>
        <source>The offset is zero and no time zone was entered: no recording time would change, so no file was written.</source>
        <translation>Der Versatz ist null und es wurde keine Zeitzone eingegeben: Keine Aufnahmezeit würde sich ändern, daher wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a file Datewell made while writing a photo, not a photo of its own; it was not loaded.</source>
        <translation>„%1“ ist eine Datei, die Datewell beim Schreiben eines Fotos angelegt hat, kein eigenes Foto; sie wurde nicht geladen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the new version of &quot;%2&quot; that Datewell kept beside it while it put it in place; it is not a photo of its own and was not loaded. Load &quot;%2&quot; to learn what to do with it.</source>
        <translation>„%1“ ist die neue Fassung von „%2“, die Datewell daneben aufbewahrt hat, während es sie an ihre Stelle setzte; sie ist kein eigenes Foto und wurde nicht geladen. Laden Sie „%2“, um zu erfahren, was damit zu tun ist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the new version of &quot;%2&quot; that Datewell kept beside it while it put it in place, and &quot;%2&quot; is gone (moved or deleted since). It was not loaded. To use it, rename it to &quot;%2&quot; (or copy it there), then load &quot;%2&quot;. Only you can read it until you change its permissions.</source>
        <translation>„%1“ ist die neue Fassung von „%2“, die Datewell daneben aufbewahrt hat, während es sie an ihre Stelle setzte, und „%2“ ist nicht mehr da (seither verschoben oder gelöscht). Sie wurde nicht geladen. Um sie zu verwenden, benennen Sie sie in „%2“ um (oder kopieren Sie sie dorthin) und laden Sie danach „%2“. Nur Sie können sie lesen, bis Sie ihre Zugriffsrechte ändern.</translation>
    </message>
    <message>
        <source>The file holds no tag that could keep the new time zone (neither EXIF&apos;s zone tags, nor IPTC&apos;s time, nor a date with a zone of its own), so its new time would be read in another zone.</source>
        <translation>Die Datei hat kein Tag, das die neue Zeitzone aufnehmen könnte (weder die Zeitzonen-Tags von EXIF noch die Uhrzeit von IPTC noch ein Datum mit eigener Zeitzone); ihre neue Zeit würde daher in einer anderen Zeitzone gelesen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was to be the new version of &quot;%2&quot; that Datewell kept beside it while it put it in place, and &quot;%2&quot; is gone (moved or deleted since). Datewell cannot prove that it holds that new version whole (a power cut, for example, can leave such a file damaged), so it does not offer it in the place of &quot;%2&quot;. It was not loaded; check it before you use it.</source>
        <translation>„%1“ sollte die neue Fassung von „%2“ sein, die Datewell neben der Datei aufbewahrte, während es sie an ihre Stelle setzte, und „%2“ ist nicht mehr da (inzwischen verschoben oder gelöscht). Datewell kann nicht nachweisen, dass sie diese neue Fassung vollständig enthält (ein Stromausfall etwa kann eine solche Datei beschädigt hinterlassen), daher bietet es sie nicht an Stelle von „%2“ an. Sie wurde nicht geladen; prüfen Sie sie, bevor Sie sie verwenden.</translation>
    </message>
</context>
<context>
    <name>command_line_paths</name>
    <message>
        <source>datewell: cannot open &quot;%1&quot;: no such file or folder</source>
        <translation>datewell: „%1“ kann nicht geöffnet werden: keine solche Datei und kein solcher Ordner</translation>
    </message>
</context>
<context>
    <name>datetime_format</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>Change the date display format</source>
        <translation>Anzeigeformat des Datums ändern</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>TT/MM/JJJJ</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>TT.MM.JJJJ</translation>
    </message>
    <message>
        <source>DD-MM-YYYY</source>
        <translation>TT-MM-JJJJ</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>JJJJ/MM/TT</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>JJJJ.MM.TT</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/TT/JJJJ</translation>
    </message>
    <message>
        <source>Change the time display format</source>
        <translation>Anzeigeformat der Uhrzeit ändern</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>hh:mm</source>
        <translation>hh:mm</translation>
    </message>
</context>
<context>
    <name>dialog_settings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
</context>
<context>
    <name>exiftool_missing_notice</name>
    <message>
        <source>ExifTool is missing</source>
        <translation>ExifTool fehlt</translation>
    </message>
    <message>
        <source>Datewell reads and changes recording times through ExifTool, which could not be started:
%1

No recording time can be shown or changed until ExifTool is installed (on Debian and Ubuntu: the package libimage-exiftool-perl). Install it, then start Datewell again.</source>
        <translation>Datewell liest und ändert Aufnahmezeiten mit ExifTool, das nicht gestartet werden konnte:
%1

Solange ExifTool nicht installiert ist, kann keine Aufnahmezeit angezeigt oder geändert werden (unter Debian und Ubuntu: das Paket libimage-exiftool-perl). Installieren Sie es und starten Sie Datewell danach neu.</translation>
    </message>
    <message>
        <source>Perl is missing</source>
        <translation>Perl fehlt</translation>
    </message>
    <message>
        <source>Datewell reads and changes recording times through ExifTool, which could not be started:
%1

ExifTool is a Perl program, and no &quot;perl&quot; was found on the search path. No recording time can be shown or changed until Perl is installed. Install it, then start Datewell again.</source>
        <translation>Datewell liest und ändert Aufnahmezeiten mit ExifTool, das nicht gestartet werden konnte:
%1

ExifTool ist ein Perl-Programm, und im Suchpfad wurde kein „perl“ gefunden. Solange Perl nicht installiert ist, kann keine Aufnahmezeit angezeigt oder geändert werden. Installieren Sie es und starten Sie Datewell danach neu.</translation>
    </message>
</context>
<context>
    <name>failed_files_question</name>
    <message>
        <source>Continue?</source>
        <translation>Fortfahren?</translation>
    </message>
    <message>
        <source>Keep changes</source>
        <translation>Änderungen behalten</translation>
    </message>
    <message>
        <source>Undo Changes</source>
        <translation>Änderungen rückgängig machen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Fix time</source>
        <translation>Zeit korrigieren</translation>
    </message>
    <message>
        <source>Load files</source>
        <translation>Dateien laden</translation>
    </message>
    <message numerus="yes">
        <source>Do you want to keep the changes in the other %n file(s)?</source>
        <translation>
            <numerusform>Möchten Sie die Änderungen an der anderen Datei behalten?</numerusform>
            <numerusform>Möchten Sie die Änderungen an den anderen %n Dateien behalten?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) could not be fixed:</source>
        <translation>
            <numerusform>Die folgende Datei konnte nicht korrigiert werden:</numerusform>
            <numerusform>Die folgenden %n Dateien konnten nicht korrigiert werden:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) could not be restored:</source>
        <translation>
            <numerusform>Die folgende Datei konnte nicht wiederhergestellt werden:</numerusform>
            <numerusform>Die folgenden %n Dateien konnten nicht wiederhergestellt werden:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) were fixed, but ExifTool warned that it changed more in them:</source>
        <translation>
            <numerusform>Die folgende Datei wurde korrigiert, doch ExifTool warnte, dass es mehr an ihr geändert hat:</numerusform>
            <numerusform>Die folgenden %n Dateien wurden korrigiert, doch ExifTool warnte, dass es mehr an ihnen geändert hat:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) were restored, but ExifTool warned of changes that the undo does not take back:</source>
        <translation>
            <numerusform>Die folgende Datei wurde wiederhergestellt, doch ExifTool warnte vor Änderungen, die das Rückgängigmachen nicht zurücknimmt:</numerusform>
            <numerusform>Die folgenden %n Dateien wurden wiederhergestellt, doch ExifTool warnte vor Änderungen, die das Rückgängigmachen nicht zurücknimmt:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The following %n file(s) were left out:</source>
        <translation>
            <numerusform>Die folgende Datei wurde ausgelassen:</numerusform>
            <numerusform>Die folgenden %n Dateien wurden ausgelassen:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Datewell found files of its own that a Datewell that was ended had left, belonging to the following %n file(s) or folder(s):</source>
        <translation>
            <numerusform>Datewell fand eigene Dateien, die ein beendetes Datewell hinterlassen hatte; sie gehören zu der folgenden Datei oder dem folgenden Ordner:</numerusform>
            <numerusform>Datewell fand eigene Dateien, die ein beendetes Datewell hinterlassen hatte; sie gehören zu den folgenden %n Dateien oder Ordnern:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>file_identity</name>
    <message>
        <source>The file has changed since it was loaded; it was left alone.</source>
        <translation>Die Datei hat sich seit dem Laden geändert; sie wurde nicht angetastet.</translation>
    </message>
    <message>
        <source>The file has changed since it was fixed; its old dates were not written back.</source>
        <translation>Die Datei hat sich seit der Korrektur geändert; ihre alten Daten wurden nicht zurückgeschrieben.</translation>
    </message>
</context>
<context>
    <name>orv::exif_response</name>
    <message>
        <source>Datewell was quitting and ExifTool had not finished; the file was left as it was.</source>
        <translation>Beim Beenden von Datewell war ExifTool noch nicht fertig; die Datei blieb, wie sie war.</translation>
    </message>
</context>
<context>
    <name>orv::exiftool</name>
    <message>
        <source>The name of &quot;%1&quot; holds bytes that are not UTF-8; the file cannot be named to ExifTool.</source>
        <translation>Der Name von „%1“ enthält Bytes, die kein UTF-8 sind; die Datei kann ExifTool nicht genannt werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file; only files are written.</source>
        <translation>„%1“ ist keine reguläre Datei; nur Dateien werden geschrieben.</translation>
    </message>
    <message>
        <source>There is not enough free space on the disk to write &quot;%1&quot; safely: about %2 MB are needed, %3 MB are free.</source>
        <translation>Auf dem Datenträger ist nicht genug Platz, um „%1“ sicher zu schreiben: etwa %2 MB werden gebraucht, %3 MB sind frei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; no longer exists.</source>
        <translation>„%1“ existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The name of &quot;%1&quot; cannot be passed to ExifTool intact.</source>
        <translation>Der Name von „%1“ kann ExifTool nicht unverändert übergeben werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed by another program while it waited to be written; it was left as it is.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert, während die Datei auf das Schreiben wartete; sie blieb, wie sie war.</translation>
    </message>
    <message>
        <source>ExifTool left the file as it was: it wrote none of the tags.</source>
        <translation>ExifTool hat die Datei gelassen, wie sie war: Es hat keines der Tags geschrieben.</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; does not answer (a network share or card reader that is gone?). Nothing more was sent to ExifTool; check that file once the disk answers again.</source>
        <translation>Das Laufwerk mit „%1“ antwortet nicht (eine Netzwerkfreigabe oder ein Kartenleser, der nicht mehr da ist?). ExifTool wurde nichts mehr geschickt; prüfen Sie die Datei, sobald das Laufwerk wieder antwortet.</translation>
    </message>
    <message>
        <source>ExifTool gave no answer within %1 seconds; the file was left as it was.</source>
        <translation>ExifTool hat innerhalb von %1 Sekunden nicht geantwortet; die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in the way of the new version of &quot;%2&quot;; the file was left as it is.</source>
        <translation>„%1“ steht der neuen Fassung von „%2“ im Weg; die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be opened to put its new version in place (%2); it was left as it is.</source>
        <translation>„%1“ konnte nicht geöffnet werden, um die neue Fassung an ihren Platz zu schreiben (%2); die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed by another program while ExifTool wrote its new version; it was left as it is.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert, während ExifTool die neue Fassung schrieb; die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>The new version of &quot;%1&quot; could not be put in place (%2); the file was left as it is.</source>
        <translation>Die neue Fassung von „%1“ konnte nicht an ihren Platz geschrieben werden (%2); die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>Putting the new version of &quot;%1&quot; in place failed half-way (%2). The file may be damaged; its complete new version is kept in &quot;%3&quot;.</source>
        <translation>Das Schreiben der neuen Fassung von „%1“ an ihren Platz brach mittendrin ab (%2). Die Datei ist womöglich beschädigt; ihre vollständige neue Fassung liegt in „%3“.</translation>
    </message>
    <message>
        <source>The modification date of &quot;%1&quot; could not be set (%2).</source>
        <translation>Das Änderungsdatum von „%1“ konnte nicht gesetzt werden (%2).</translation>
    </message>
    <message>
        <source>You may not read this file (its permissions forbid it), so it was not loaded.</source>
        <translation>Sie dürfen diese Datei nicht lesen (ihre Zugriffsrechte verbieten es), daher wurde sie nicht geladen.</translation>
    </message>
    <message>
        <source>Datewell quit while it checked &quot;%1&quot; before putting its new version in place and its disk did not answer: the file was left as it was.</source>
        <translation>Beim Beenden prüfte Datewell gerade „%1“, bevor es die neue Fassung an ihre Stelle setzte, und der Datenträger der Datei antwortete nicht: Die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>The new version of &quot;%1&quot; that ExifTool wrote is gone (%2); the file was left as it is.</source>
        <translation>Die neue Fassung von „%1“, die ExifTool geschrieben hat, ist verschwunden (%2); die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>The new dates were written into &quot;%1&quot;, but its modification date could not be set (%2).</source>
        <translation>Die neuen Daten wurden in „%1“ geschrieben, aber sein Änderungsdatum konnte nicht gesetzt werden (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed by another program while Datewell put its new version in place. The file may be damaged; its complete new version is kept in &quot;%2&quot;.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert, während Datewell die neue Fassung an ihre Stelle setzte. Die Datei ist möglicherweise beschädigt; ihre vollständige neue Fassung liegt in „%2“.</translation>
    </message>
    <message>
        <source>Datewell was ended after it had put the new version of &quot;%1&quot; in place and before it set its modification date; that date was set now, and the kept copy &quot;%2&quot; was removed.</source>
        <translation>Datewell wurde beendet, nachdem es die neue Fassung von „%1“ an ihre Stelle gesetzt hatte und bevor es ihr Änderungsdatum setzte; dieses Datum wurde jetzt gesetzt und die aufbewahrte Kopie „%2“ entfernt.</translation>
    </message>
    <message>
        <source>Datewell was ended while it put a new version in place of &quot;%1&quot;, so &quot;%1&quot; may be damaged. Its complete new version is &quot;%2&quot;. To use it, copy its contents over the file, which keeps the file&apos;s permissions, owner, other links and extended attributes:
cp --preserve=timestamps -- %3 %4
then delete &quot;%2&quot; (delete it as well if &quot;%1&quot; is fine) and load &quot;%1&quot; again. Do not move &quot;%2&quot; over the file (mv): the file would lose them.</source>
        <translation>Datewell wurde beendet, während es eine neue Fassung an die Stelle von „%1“ setzte; „%1“ ist daher möglicherweise beschädigt. Seine vollständige neue Fassung ist „%2“. Um sie zu verwenden, kopieren Sie ihren Inhalt über die Datei; so behält die Datei ihre Zugriffsrechte, ihren Eigentümer, ihre weiteren Verknüpfungen und erweiterten Attribute:
cp --preserve=timestamps -- %3 %4
Löschen Sie danach „%2“ (auch dann, wenn „%1“ in Ordnung ist) und laden Sie „%1“ erneut. Verschieben Sie „%2“ nicht über die Datei (mv): Die Datei verlöre sie dann.</translation>
    </message>
    <message>
        <source>Datewell removed &quot;%1&quot;, an unfinished new version of a file that a Datewell that was ended had left there; the files in that folder kept what they held.</source>
        <translation>Datewell hat „%1“ entfernt, eine unfertige neue Fassung einer Datei, die ein beendetes Datewell dort hinterlassen hatte; die Dateien in diesem Ordner behielten ihren Inhalt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an unfinished new version of a file, left by an earlier Datewell that was ended while ExifTool wrote it. It is not used and may be deleted.</source>
        <translation>„%1“ ist eine unfertige neue Fassung einer Datei, die ein früheres Datewell hinterließ, das beendet wurde, während ExifTool sie schrieb. Sie wird nicht verwendet und kann gelöscht werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: its folder &quot;%2&quot; cannot be written (%3), and Datewell writes the new version of a file beside it.</source>
        <translation>„%1“ wurde nicht geschrieben: In seinen Ordner „%2“ kann nicht geschrieben werden (%3), und Datewell schreibt die neue Fassung einer Datei neben sie.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: Datewell could not make the folder &quot;%2&quot; for its new version (%3).</source>
        <translation>„%1“ wurde nicht geschrieben: Datewell konnte den Ordner „%2“ für seine neue Fassung nicht anlegen (%3).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: ExifTool cannot be told where to write its new version.</source>
        <translation>„%1“ wurde nicht geschrieben: ExifTool kann nicht mitgeteilt werden, wohin es die neue Fassung schreiben soll.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has the name of a folder that Datewell makes while it writes a file, but Datewell cannot tell that it made it, so it left it as it is. Look at what it holds before you delete it.</source>
        <translation>„%1“ trägt den Namen eines Ordners, den Datewell beim Schreiben einer Datei anlegt, aber Datewell kann nicht erkennen, dass es ihn angelegt hat; er wurde so belassen, wie er ist. Sehen Sie nach, was er enthält, bevor Sie ihn löschen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: another program put something else in place of the folder &quot;%2&quot; that Datewell made for its new version; it was left as it is.</source>
        <translation>„%1“ wurde nicht geschrieben: Ein anderes Programm hat etwas anderes an die Stelle des Ordners „%2“ gesetzt, den Datewell für die neue Fassung angelegt hatte; die Datei blieb, wie sie ist.</translation>
    </message>
    <message>
        <source>Datewell removed &quot;%1&quot;, an unfinished new version of &quot;%2&quot; that a Datewell that was ended had left; &quot;%2&quot; kept what it held.</source>
        <translation>Datewell hat „%1“ entfernt, eine unfertige neue Fassung von „%2“, die ein beendetes Datewell hinterlassen hatte; „%2“ behielt seinen Inhalt.</translation>
    </message>
    <message>
        <source>Datewell quit while it put the new version of &quot;%1&quot; in place and its disk did not answer: the file may be damaged. Its complete new version is kept in &quot;%2&quot;; if that file is gone, the photo holds its new version. Once the disk answers again, load &quot;%1&quot; or its folder again: Datewell then finishes the write, or tells how to put the kept new version in place.</source>
        <translation>Beim Beenden setzte Datewell gerade die neue Fassung von „%1“ an ihre Stelle, und der Datenträger der Datei antwortete nicht: Die Datei ist womöglich beschädigt. Ihre vollständige neue Fassung liegt in „%2“; fehlt diese Datei, enthält das Foto seine neue Fassung. Sobald der Datenträger wieder antwortet, laden Sie „%1“ oder seinen Ordner erneut: Datewell schließt dann das Schreiben ab oder sagt, wie Sie die aufbewahrte neue Fassung an ihre Stelle setzen.</translation>
    </message>
    <message>
        <source>Datewell quit while it set the modification date of &quot;%1&quot; and its disk did not answer: the file holds its new version, perhaps with the time of the write as its modification date. The copy &quot;%2&quot; beside it holds the date the file is to get. Once the disk answers again, load &quot;%1&quot; or its folder again: Datewell then gives the file that date and removes the copy.</source>
        <translation>Beim Beenden setzte Datewell gerade das Änderungsdatum von „%1“, und der Datenträger der Datei antwortete nicht: Die Datei enthält ihre neue Fassung, womöglich mit dem Zeitpunkt des Schreibens als Änderungsdatum. Die Kopie „%2“ daneben trägt das Datum, das die Datei erhalten soll. Sobald der Datenträger wieder antwortet, laden Sie „%1“ oder seinen Ordner erneut: Datewell gibt der Datei dann dieses Datum und entfernt die Kopie.</translation>
    </message>
    <message>
        <source>Datewell quit while it removed its copy of the new version of &quot;%1&quot; and its disk did not answer: the file holds its new version; a copy of it may be left in &quot;%2&quot;. Once the disk answers again, load &quot;%1&quot; or its folder again: Datewell then removes that copy.</source>
        <translation>Beim Beenden entfernte Datewell gerade seine Kopie der neuen Fassung von „%1“, und der Datenträger der Datei antwortete nicht: Die Datei enthält ihre neue Fassung; eine Kopie davon liegt womöglich noch in „%2“. Sobald der Datenträger wieder antwortet, laden Sie „%1“ oder seinen Ordner erneut: Datewell entfernt dann diese Kopie.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not written: its name is too long. Datewell keeps the new version of a file beside it under the file&apos;s name followed by &quot;%2&quot;, so a file&apos;s name may have at most %3 bytes; this one has %4.</source>
        <translation>„%1“ wurde nicht geschrieben: Sein Name ist zu lang. Datewell legt die neue Fassung einer Datei unter dem Namen der Datei, gefolgt von „%2“, neben ihr ab; daher darf der Name einer Datei höchstens %3 Bytes haben, dieser hat %4.</translation>
    </message>
    <message>
        <source>Its new version &quot;%1&quot;, which it does not hold, could not be removed (%2) and may be deleted.</source>
        <translation>Ihre neue Fassung „%1“, die sie nicht enthält, konnte nicht entfernt werden (%2) und darf gelöscht werden.</translation>
    </message>
    <message>
        <source>The new dates were written into &quot;%1&quot;, but the disk answered with an error when Datewell made sure it holds them (%2). Its complete new version is kept in &quot;%3&quot;: should the file turn out damaged, copy that over it.</source>
        <translation>Die neuen Daten wurden in „%1“ geschrieben, aber der Datenträger antwortete mit einem Fehler, als Datewell sicherstellte, dass er sie enthält (%2). Ihre vollständige neue Fassung wird in „%3“ aufbewahrt: Sollte sich die Datei als beschädigt erweisen, kopieren Sie diese darüber.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, Datewell&apos;s copy of the new version of &quot;%2&quot;, no longer held that version whole (a power cut, for example, can leave such a file). &quot;%2&quot; itself holds the complete new version, so the copy was removed.</source>
        <translation>„%1“, die Kopie der neuen Fassung von „%2“, die Datewell aufbewahrt hatte, enthielt diese Fassung nicht mehr vollständig (ein Stromausfall etwa kann eine solche Datei hinterlassen). „%2“ selbst enthält die vollständige neue Fassung, daher wurde die Kopie entfernt.</translation>
    </message>
    <message>
        <source>Datewell could not remove &quot;%1&quot;, its copy of the new version of &quot;%2&quot; (%3). The file holds that new version, so the copy may be deleted.</source>
        <translation>Datewell konnte „%1“, seine Kopie der neuen Fassung von „%2“, nicht entfernen (%3). Die Datei enthält diese neue Fassung, daher darf die Kopie gelöscht werden.</translation>
    </message>
    <message>
        <source>Datewell was ended while it put a new version in place of &quot;%1&quot;, so &quot;%1&quot; may be damaged. &quot;%2&quot; was to be its complete new version, but Datewell cannot prove that it holds that version whole (a power cut, for example, can leave such a file damaged), so it is not offered to put the file right. Check &quot;%1&quot; and restore it from a backup if it is damaged; then delete &quot;%2&quot; and load &quot;%1&quot; again.</source>
        <translation>Datewell wurde beendet, während es eine neue Fassung an die Stelle von „%1“ setzte; „%1“ ist daher möglicherweise beschädigt. „%2“ sollte seine vollständige neue Fassung sein, aber Datewell kann nicht nachweisen, dass sie diese Fassung vollständig enthält (ein Stromausfall etwa kann eine solche Datei beschädigt hinterlassen), daher wird sie nicht angeboten, um die Datei wiederherzustellen. Prüfen Sie „%1“ und stellen Sie es aus einer Sicherung wieder her, falls es beschädigt ist; löschen Sie danach „%2“ und laden Sie „%1“ erneut.</translation>
    </message>
</context>
<context>
    <name>orv::exiftool_worker</name>
    <message>
        <source>ExifTool was not found: neither &quot;%1&quot; nor an &quot;exiftool&quot; program on the search path exists.</source>
        <translation>ExifTool wurde nicht gefunden: weder „%1“ noch ein Programm „exiftool“ im Suchpfad ist vorhanden.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; could not be started: %2</source>
        <translation>Das Programm „%1“ konnte nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>quit_while_disk_waits</name>
    <message>
        <source>Datewell quit</source>
        <translation>Auf Ihren Wunsch beendet</translation>
    </message>
    <message>
        <source>Datewell quit while a disk did not answer. What each of these files holds, and what to do once the disk answers again:</source>
        <translation>Sie haben Datewell beendet, während ein Datenträger nicht antwortete. Was jede dieser Dateien enthält und was zu tun ist, sobald der Datenträger wieder antwortet:</translation>
    </message>
</context>
<context>
    <name>table_data_model</name>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Recording Time</source>
        <translation>Aufnahmezeit</translation>
    </message>
    <message>
        <source>New Recording Time</source>
        <translation>Neue Aufnahmezeit</translation>
    </message>
    <message>
        <source>Cannot be applied: year %1</source>
        <translation>Nicht anwendbar: Jahr %1</translation>
    </message>
    <message>
        <source>Cannot be applied: UTC%1</source>
        <translation>Nicht anwendbar: UTC%1</translation>
    </message>
    <message>
        <source>Cannot be applied: %1</source>
        <translation>Nicht anwendbar: %1</translation>
    </message>
    <message>
        <source>Cannot be applied: no tag of the file holds UTC%1</source>
        <translation>Nicht anwendbar: kein Tag der Datei nimmt UTC%1 auf</translation>
    </message>
</context>
<context>
    <name>time_adjustment</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Sekunde</translation>
    </message>
    <message>
        <source>Timezone (h)</source>
        <translation>Zeitzone (h)</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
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
            <numerusform>Der Datenträger dieser Datei antwortet nicht:
%1
Datewell wartet insgesamt bis zu %n Sekunde darauf.
Strg+Q oder Schließen des Fensters beendet sofort.</numerusform>
            <numerusform>Der Datenträger dieser Datei antwortet nicht:
%1
Datewell wartet insgesamt bis zu %n Sekunden darauf.
Strg+Q oder Schließen des Fensters beendet sofort.</numerusform>
        </translation>
    </message>
    <message>
        <source>The disk that holds this file does not answer:
%1
Datewell waits for it.
Ctrl+Q or closing the window quits now.</source>
        <translation>Der Datenträger dieser Datei antwortet nicht:
%1
Datewell wartet darauf.
Strg+Q oder Schließen des Fensters beendet sofort.</translation>
    </message>
    <message numerus="yes">
        <source>ExifTool has not answered about this file for %n second(s):
%1
Datewell waits for its answer up to %2 seconds in all.
Ctrl+Q or closing the window quits now.</source>
        <translation>
            <numerusform>ExifTool hat seit %n Sekunde nicht zu dieser Datei geantwortet:
%1
Datewell wartet insgesamt bis zu %2 Sekunden auf die Antwort.
Strg+Q oder Schließen des Fensters beendet sofort.</numerusform>
            <numerusform>ExifTool hat seit %n Sekunden nicht zu dieser Datei geantwortet:
%1
Datewell wartet insgesamt bis zu %2 Sekunden auf die Antwort.
Strg+Q oder Schließen des Fensters beendet sofort.</numerusform>
        </translation>
    </message>
</context>
</TS>
