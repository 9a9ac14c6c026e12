<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Could not open license text resource at </source>
        <translation>Impossibile aprire la risorsa del testo di licenza in </translation>
    </message>
    <message>
        <source>Application language changed</source>
        <translation>Lingua dell&apos;applicazione modificata</translation>
    </message>
    <message>
        <source>The application language has been changed.
The application needs to be restarted to use the new language.</source>
        <translation>La lingua dell&apos;applicazione è stata modificata.
Per usare la nuova lingua è necessario riavviare l&apos;applicazione.</translation>
    </message>
    <message>
        <source>Quit now</source>
        <translation>Esci ora</translation>
    </message>
    <message>
        <source>Continue working</source>
        <translation>Continua a lavorare</translation>
    </message>
    <message>
        <source>Fatal error</source>
        <translation>Errore irreversibile</translation>
    </message>
    <message>
        <source>%1 encountered a fatal error and must be terminated:
%2</source>
        <translation>%1 ha riscontrato un errore irreversibile e deve essere chiuso:
%2</translation>
    </message>
</context>
<context>
    <name>orv::application_log</name>
    <message>
        <source>Application Log</source>
        <translation>Registro dell&apos;applicazione</translation>
    </message>
    <message>
        <source>Save to disk</source>
        <translation>Salva su disco</translation>
    </message>
    <message>
        <source>Clear log</source>
        <translation>Cancella registro</translation>
    </message>
    <message>
        <source>Network report</source>
        <translation>Rapporto di rete</translation>
    </message>
    <message>
        <source>Failed to save application logs</source>
        <translation>Impossibile salvare i registri dell&apos;applicazione</translation>
    </message>
    <message>
        <source>Can&apos;t save the application logs to
%1

You might not have write permission or the disk might be full.</source>
        <translation>Impossibile salvare i registri dell&apos;applicazione in
%1

Potresti non avere i permessi di scrittura oppure il disco potrebbe essere pieno.</translation>
    </message>
    <message>
        <source>Failed to write the complete application logs to
%1

Could only write %2/%3 bytes. The disk might be full.</source>
        <translation>Impossibile scrivere completamente i registri dell&apos;applicazione in
%1

È stato possibile scrivere solo %2/%3 byte. Il disco potrebbe essere pieno.</translation>
    </message>
    <message>
        <source>Application logs saved</source>
        <translation>Registri dell&apos;applicazione salvati</translation>
    </message>
    <message>
        <source>The application logs were saved to
%1</source>
        <translation>I registri dell&apos;applicazione sono stati salvati in
%1</translation>
    </message>
    <message>
        <source>Clear application logs</source>
        <translation>Cancella i registri dell&apos;applicazione</translation>
    </message>
    <message>
        <source>Do you really want to clear the application logs?</source>
        <translation>Vuoi davvero cancellare i registri dell&apos;applicazione?</translation>
    </message>
</context>
<context>
    <name>orv::dialog_3rd_part_lib_info</name>
    <message>
        <source>About 3rd party libraries</source>
        <translation>Informazioni sulle librerie di terze parti</translation>
    </message>
    <message>
        <source>%1 uses the following open source and/or 3rd party libraries:</source>
        <translation>%1 utilizza le seguenti librerie open source e/o di terze parti:</translation>
    </message>
    <message>
        <source>This software dynamically links to Qt which is licensed under the LGPL license.</source>
        <translation>Questo software è collegato dinamicamente a Qt, distribuito con licenza LGPL.</translation>
    </message>
    <message>
        <source>The source code for Qt SDK can be found at </source>
        <translation>Il codice sorgente di Qt SDK è disponibile all&apos;indirizzo </translation>
    </message>
</context>
<context>
    <name>orv::dialog_about</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Versione:</translation>
    </message>
    <message>
        <source>Click here for 3rd party library information</source>
        <translation>Fai clic qui per informazioni sulle librerie di terze parti</translation>
    </message>
    <message>
        <source>Website:</source>
        <translation>Sito web:</translation>
    </message>
</context>
<context>
    <name>orv::qt::widget_fold</name>
    <message>
        <source>fold</source>
        <translation>comprimi</translation>
    </message>
    <message>
        <source>unfold</source>
        <translation>espandi</translation>
    </message>
</context>
</TS>
