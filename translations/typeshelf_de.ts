<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>BackgroundOutput</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>BaseReport</name>
    <message>
        <source>Generating page %p</source>
        <translation>Seite %p wird erzeugt</translation>
    </message>
</context>
<context>
    <name>CupsClient</name>
    <message>
        <source>the print server does not answer</source>
        <translation>der Druckserver antwortet nicht</translation>
    </message>
</context>
<context>
    <name>FacetChooser</name>
    <message>
        <source>Type part of a name</source>
        <translation>Einen Teil eines Namens eingeben</translation>
    </message>
    <message>
        <source>Search %1</source>
        <translation>%1 durchsuchen</translation>
    </message>
    <message>
        <source>1 font</source>
        <translation>1 Schrift</translation>
    </message>
    <message>
        <source>%1 fonts</source>
        <translation>%1 Schriften</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 gezeigt</translation>
    </message>
</context>
<context>
    <name>FacetQuery</name>
    <message>
        <source>roman</source>
        <translation>aufrecht</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not key:value (keys: lang, script, kind, format, weight, width, slant, feature, axis)</source>
        <translation>„%1“ ist nicht Schlüssel:Wert (Schlüssel: lang, script, kind, format, weight, width, slant, feature, axis)</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos; (keys: lang, script, kind, format, weight, width, slant, feature, axis)</source>
        <translation>unbekannter Schlüssel „%1“ (Schlüssel: lang, script, kind, format, weight, width, slant, feature, axis)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names no value</source>
        <translation>„%1“ nennt keinen Wert</translation>
    </message>
    <message>
        <source>an ISO 15924 code or name such as Latn, Grek, Cyrillic</source>
        <translation>ein ISO-15924-Code oder -Name wie Latn, Grek, Cyrillic</translation>
    </message>
    <message>
        <source>an OpenType tag of 1 to 4 letters</source>
        <translation>ein OpenType-Tag aus 1 bis 4 Buchstaben</translation>
    </message>
    <message>
        <source>unknown %1 &apos;%2&apos; (%3)</source>
        <translation>unbekannt: %1 „%2“ (%3)</translation>
    </message>
</context>
<context>
    <name>FontDetails</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>%1 (face %2)</source>
        <translation>%1 (Schnitt %2)</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Gestalter</translation>
    </message>
    <message>
        <source>Foundry</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>%1 glyphs</source>
        <translation>%1 Glyphen</translation>
    </message>
    <message>
        <source>1 language</source>
        <translation>1 Sprache</translation>
    </message>
    <message>
        <source>%1 languages</source>
        <translation>%1 Sprachen</translation>
    </message>
    <message>
        <source>Covers</source>
        <translation>Deckt ab</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Merkmale</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Achsen</translation>
    </message>
</context>
<context>
    <name>FontFacets</name>
    <message>
        <source>Serif</source>
        <translation>Serifenschrift</translation>
    </message>
    <message>
        <source>Sans serif</source>
        <translation>Serifenlos</translation>
    </message>
    <message>
        <source>Monospaced</source>
        <translation>Dicktengleich</translation>
    </message>
    <message>
        <source>Script / handwriting</source>
        <translation>Schreibschrift / Handschrift</translation>
    </message>
    <message>
        <source>Display / decorative</source>
        <translation>Zier- / Schauschrift</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Unclassified</source>
        <translation>Nicht eingeordnet</translation>
    </message>
    <message>
        <source>TrueType</source>
        <translation>TrueType</translation>
    </message>
    <message>
        <source>OpenType (CFF)</source>
        <translation>OpenType (CFF)</translation>
    </message>
    <message>
        <source>Type 1</source>
        <translation>Type 1</translation>
    </message>
    <message>
        <source>Bitmap</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variabel</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>FontFilePath</name>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>FontReport</name>
    <message>
        <source>  [cannot be drawn: %1]</source>
        <translation>  [kann nicht gezeichnet werden: %1]</translation>
    </message>
    <message>
        <source>  [continued]</source>
        <translation>  [Fortsetzung]</translation>
    </message>
</context>
<context>
    <name>FontSample</name>
    <message>
        <source>  [and a %1 line]</source>
        <translation>  [und eine Zeile %1]</translation>
    </message>
    <message>
        <source>  [lacks %1]</source>
        <translation>  [fehlt: %1]</translation>
    </message>
    <message>
        <source>  [%1 sample]</source>
        <translation>  [Muster %1]</translation>
    </message>
    <message>
        <source>  [no characters could be read]</source>
        <translation>  [keine Zeichen lesbar]</translation>
    </message>
    <message>
        <source>  [the font&apos;s own characters]</source>
        <translation>  [die eigenen Zeichen der Schrift]</translation>
    </message>
    <message>
        <source>  [not installed: drawn in %1]</source>
        <translation>  [nicht installiert: gezeichnet in %1]</translation>
    </message>
</context>
<context>
    <name>FontSheetView</name>
    <message>
        <source>Ctrl+Down / Ctrl+Up: next / previous font</source>
        <translation>Strg+Ab / Strg+Auf: nächste / vorige Schrift</translation>
    </message>
    <message>
        <source>Font samples</source>
        <translation>Schriftmuster</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>No printers were found on this system.</source>
        <translation>Auf diesem System wurden keine Drucker gefunden.</translation>
    </message>
    <message>
        <source>Please enter a text to display.</source>
        <translation>Bitte geben Sie einen Text zum Anzeigen ein.</translation>
    </message>
    <message>
        <source>Printer selected is not valid</source>
        <translation>Der gewählte Drucker ist nicht gültig</translation>
    </message>
    <message>
        <source>%1: there is nothing to print</source>
        <translation>%1: es gibt nichts zu drucken</translation>
    </message>
    <message>
        <source>No font can draw the whole sample text</source>
        <translation>Keine Schrift kann den ganzen Mustertext zeichnen</translation>
    </message>
    <message>
        <source>No font matches the find text</source>
        <translation>Keine Schrift passt zum Suchtext</translation>
    </message>
    <message>
        <source>No font has the facets chosen and matches the find text</source>
        <translation>Keine Schrift hat die gewählten Facetten und passt zum Suchtext</translation>
    </message>
    <message>
        <source>No font matches the choice (--match, --where, --names-from)</source>
        <translation>Keine Schrift passt zur Auswahl (--match, --where, --names-from)</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot read the names file %1</source>
        <translation>Die Namensdatei %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The list could not be written to %1.</source>
        <translation>Die Liste konnte nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the report has no pages</source>
        <translation>der Bericht hat keine Seiten</translation>
    </message>
    <message>
        <source>Writing &quot;%1&quot; was cancelled</source>
        <translation>Das Schreiben von „%1“ wurde abgebrochen</translation>
    </message>
    <message>
        <source>no file format is registered</source>
        <translation>kein Dateiformat ist eingetragen</translation>
    </message>
    <message>
        <source>Cannot print: no printer is installed</source>
        <translation>Drucken nicht möglich: kein Drucker ist installiert</translation>
    </message>
    <message>
        <source>Cannot print to %1: %2</source>
        <translation>Drucken auf %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>Printing on %1 was cancelled</source>
        <translation>Das Drucken auf %1 wurde abgebrochen</translation>
    </message>
    <message>
        <source>Cannot print: the printer %1 no longer exists</source>
        <translation>Drucken nicht möglich: den Drucker %1 gibt es nicht mehr</translation>
    </message>
    <message>
        <source>The report was cancelled</source>
        <translation>Der Bericht wurde abgebrochen</translation>
    </message>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>No installed font can draw the report</source>
        <translation>Keine installierte Schrift kann den Bericht zeichnen</translation>
    </message>
    <message>
        <source>another output is being written in this format</source>
        <translation>eine andere Ausgabe wird gerade in diesem Format geschrieben</translation>
    </message>
    <message>
        <source>The print server %1</source>
        <translation>Der Druckserver %1</translation>
    </message>
    <message>
        <source>The printer %1 is paused: the job waits until the printer is resumed</source>
        <translation>Der Drucker %1 ist angehalten: der Auftrag wartet, bis der Drucker fortfährt</translation>
    </message>
    <message>
        <source>The printer %1 is rejecting jobs</source>
        <translation>Der Drucker %1 weist Aufträge ab</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>es ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a named pipe (FIFO), not a regular file</source>
        <translation>es ist eine benannte Pipe (FIFO), keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>es ist ein Socket, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the symbolic link cannot be read</source>
        <translation>die symbolische Verknüpfung kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file was not opened</source>
        <translation>die Datei wurde nicht geöffnet</translation>
    </message>
    <message>
        <source>the files were not opened</source>
        <translation>die Dateien wurden nicht geöffnet</translation>
    </message>
    <message>
        <source>the file was not written</source>
        <translation>die Datei wurde nicht geschrieben</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>the folder was not opened</source>
        <translation>der Ordner wurde nicht geöffnet</translation>
    </message>
</context>
<context>
    <name>PdfWriter</name>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the page data could not be compressed</source>
        <translation>die Seitendaten konnten nicht komprimiert werden</translation>
    </message>
    <message>
        <source>an object of the file was never written</source>
        <translation>ein Objekt der Datei wurde nie geschrieben</translation>
    </message>
    <message>
        <source>the font file &quot;%1&quot; cannot be read</source>
        <translation>die Schriftdatei „%1“ kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>ProofCharacterGrid</name>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Glyph %1</source>
        <translation>Glyphe %1</translation>
    </message>
    <message>
        <source>, reached through %1</source>
        <translation>, erreicht über %1</translation>
    </message>
    <message>
        <source> from U+%1</source>
        <translation> von U+%1</translation>
    </message>
</context>
<context>
    <name>ProofWindow</name>
    <message>
        <source>%1 — Proof</source>
        <translation>%1 — Probeseiten</translation>
    </message>
    <message>
        <source>Reading the face…</source>
        <translation>Der Schnitt wird gelesen…</translation>
    </message>
    <message>
        <source>The face&apos;s file cannot be read as a font.</source>
        <translation>Die Datei des Schnitts kann nicht als Schrift gelesen werden.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Angaben</translation>
    </message>
    <message>
        <source>Waterfall</source>
        <translation>Größenreihe</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>Merkmale</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Abdeckung</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Reading the characters…</source>
        <translation>Die Zeichen werden gelesen…</translation>
    </message>
    <message>
        <source>Glyphs reached through features</source>
        <translation>Über Merkmale erreichte Glyphen</translation>
    </message>
    <message>
        <source>Characters: %1</source>
        <translation>Zeichen: %1</translation>
    </message>
    <message>
        <source>The face has no OpenType layout features.</source>
        <translation>Der Schnitt hat keine OpenType-Layoutmerkmale.</translation>
    </message>
    <message>
        <source>Applies the feature to the waterfall</source>
        <translation>Wendet das Merkmal auf die Größenreihe an</translation>
    </message>
    <message>
        <source>Instances</source>
        <translation>Instanzen</translation>
    </message>
    <message>
        <source>Sets the sliders to this instance: %1</source>
        <translation>Setzt die Schieberegler auf diese Instanz: %1</translation>
    </message>
    <message>
        <source>Covers no language (fontconfig).</source>
        <translation>Deckt keine Sprache ab (fontconfig).</translation>
    </message>
    <message>
        <source>Covers %1 languages (fontconfig): %2</source>
        <translation>Deckt %1 Sprachen ab (fontconfig): %2</translation>
    </message>
    <message>
        <source>Nearly %1 %2: lacks %3</source>
        <translation>Beinahe %1 %2: fehlt %3</translation>
    </message>
    <message>
        <source>; of its auxiliary letters %1</source>
        <translation>; von seinen Hilfsbuchstaben %1</translation>
    </message>
    <message>
        <source>%1 characters in %2 blocks; the name of a character shows where the pointer rests or the focus stands (arrow keys)</source>
        <translation>%1 Zeichen in %2 Blöcken; der Name eines Zeichens erscheint, wo der Zeiger ruht oder der Fokus steht (Pfeiltasten)</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>%1 %2 (%3 to %4, default %5)</source>
        <translation>%1 %2 (%3 bis %4, Vorgabe %5)</translation>
    </message>
</context>
<context>
    <name>QMenu</name>
    <message>
        <source>Copy &amp;Name</source>
        <translation>&amp;Namen kopieren</translation>
    </message>
    <message>
        <source>Copy File &amp;Path</source>
        <translation>Datei&amp;pfad kopieren</translation>
    </message>
    <message>
        <source>&amp;Details...</source>
        <translation>&amp;Angaben...</translation>
    </message>
    <message>
        <source>P&amp;roof...</source>
        <translation>&amp;Probeseiten...</translation>
    </message>
    <message>
        <source>&amp;Unmark</source>
        <translation>Markierung &amp;aufheben</translation>
    </message>
    <message>
        <source>&amp;Mark</source>
        <translation>&amp;Markieren</translation>
    </message>
    <message>
        <source>&amp;Window Menu</source>
        <translation>&amp;Fenstermenü</translation>
    </message>
    <message>
        <source>Back to the &amp;Sheet</source>
        <translation>Zurück zum &amp;Musterblatt</translation>
    </message>
    <message>
        <source>&amp;Compare the Marked Fonts</source>
        <translation>Markierte Schriften &amp;vergleichen</translation>
    </message>
    <message>
        <source>&amp;Compare the Fonts Shown</source>
        <translation>Gezeigte Schriften &amp;vergleichen</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>No details are known of this font.</source>
        <translation>Von dieser Schrift sind keine Angaben bekannt.</translation>
    </message>
</context>
<context>
    <name>ReportLayout</name>
    <message>
        <source>Catalogue</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>Proof</source>
        <translation>Probeseiten</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleich</translation>
    </message>
</context>
<context>
    <name>ReportOutput</name>
    <message>
        <source>no temporary folder (%1)</source>
        <translation>kein temporärer Ordner (%1)</translation>
    </message>
</context>
<context>
    <name>SampleSettings</name>
    <message>
        <source>%1 of %2 Fonts</source>
        <translation>%1 von %2 Schriften</translation>
    </message>
    <message>
        <source>%1 Fonts</source>
        <translation>%1 Schriften</translation>
    </message>
    <message>
        <source>%1 shown, %2 of %3 Fonts draw the text</source>
        <translation>%1 gezeigt, %2 von %3 Schriften zeichnen den Text</translation>
    </message>
    <message>
        <source>No font matches &quot;%1&quot;</source>
        <translation>Keine Schrift passt zu „%1“</translation>
    </message>
</context>
<context>
    <name>SampleSheet</name>
    <message>
        <source>No font that matches &quot;%1&quot; can draw the whole sample text.</source>
        <translation>Keine Schrift, die zu „%1“ passt, kann den ganzen Mustertext zeichnen.</translation>
    </message>
    <message>
        <source>No font can draw the whole sample text.</source>
        <translation>Keine Schrift kann den ganzen Mustertext zeichnen.</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Web:</source>
        <translation>Web:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Build </source>
        <translation>Build </translation>
    </message>
</context>
<context>
    <name>TColorBox</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Purpur</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsie</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Aquamarin</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Money Green</source>
        <translation>Geldgrün</translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <source>Medium Gray</source>
        <translation>Mittelgrau</translation>
    </message>
    <message>
        <source>Active Border</source>
        <translation>Aktiver Rahmen</translation>
    </message>
    <message>
        <source>Active Caption</source>
        <translation>Aktive Titelleiste</translation>
    </message>
    <message>
        <source>Application Workspace</source>
        <translation>Arbeitsbereich</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Button Face</source>
        <translation>Schaltfläche</translation>
    </message>
    <message>
        <source>Button Highlight</source>
        <translation>Schaltflächenlicht</translation>
    </message>
    <message>
        <source>Button Shadow</source>
        <translation>Schaltflächenschatten</translation>
    </message>
    <message>
        <source>Button Text</source>
        <translation>Schaltflächentext</translation>
    </message>
    <message>
        <source>Caption Text</source>
        <translation>Titelleistentext</translation>
    </message>
    <message>
        <source>Gradient Active Caption</source>
        <translation>Verlauf aktive Titelleiste</translation>
    </message>
    <message>
        <source>Gradient Inactive Caption</source>
        <translation>Verlauf inaktive Titelleiste</translation>
    </message>
    <message>
        <source>Gray Text</source>
        <translation>Grauer Text</translation>
    </message>
    <message>
        <source>Highlight Background</source>
        <translation>Hervorhebung</translation>
    </message>
    <message>
        <source>Highlight Text</source>
        <translation>Hervorgehobener Text</translation>
    </message>
    <message>
        <source>Hot Light</source>
        <translation>Verweis</translation>
    </message>
    <message>
        <source>Inactive Border</source>
        <translation>Inaktiver Rahmen</translation>
    </message>
    <message>
        <source>Inactive Caption</source>
        <translation>Inaktive Titelleiste</translation>
    </message>
    <message>
        <source>Inactive Caption Text</source>
        <translation>Text inaktive Titelleiste</translation>
    </message>
    <message>
        <source>Info Background</source>
        <translation>Infohintergrund</translation>
    </message>
    <message>
        <source>Info Text</source>
        <translation>Infotext</translation>
    </message>
    <message>
        <source>Menu Background</source>
        <translation>Menühintergrund</translation>
    </message>
    <message>
        <source>Menu Bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>Menu Highlight</source>
        <translation>Menühervorhebung</translation>
    </message>
    <message>
        <source>Menu Text</source>
        <translation>Menütext</translation>
    </message>
    <message>
        <source>Scroll Bar</source>
        <translation>Bildlaufleiste</translation>
    </message>
    <message>
        <source>3D Dark Shadow</source>
        <translation>3D-Dunkelschatten</translation>
    </message>
    <message>
        <source>3D Light</source>
        <translation>3D-Licht</translation>
    </message>
    <message>
        <source>Window Background</source>
        <translation>Fensterhintergrund</translation>
    </message>
    <message>
        <source>Window Frame</source>
        <translation>Fensterrahmen</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Fenstertext</translation>
    </message>
</context>
<context>
    <name>TDialogRun</name>
    <message>
        <source>1 font cannot be drawn: its header says why</source>
        <translation>1 Schrift kann nicht gezeichnet werden: ihre Kopfzeile sagt warum</translation>
    </message>
    <message>
        <source>%1 fonts cannot be drawn: their headers say why</source>
        <translation>%1 Schriften können nicht gezeichnet werden: ihre Kopfzeilen sagen warum</translation>
    </message>
    <message>
        <source>Sending the job to %1</source>
        <translation>Der Auftrag wird an %1 gesendet</translation>
    </message>
    <message>
        <source>Writing page %p</source>
        <translation>Seite %p wird geschrieben</translation>
    </message>
</context>
<context>
    <name>TFontsPrinterForm</name>
    <message>
        <source>Screen Fonts</source>
        <translation>Bildschirmschriften</translation>
    </message>
    <message>
        <source>Printer Fonts:</source>
        <translation>Druckerschriften:</translation>
    </message>
    <message>
        <source>Set &amp;font size</source>
        <translation>&amp;Schriftgröße setzen</translation>
    </message>
    <message>
        <source>Show styles:</source>
        <translation>Stile zeigen:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation>Fett kursiv</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Font color:</source>
        <translation>Schriftfarbe:</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Print Fonts</source>
        <translation>Schriften &amp;drucken</translation>
    </message>
    <message>
        <source>&amp;Missing:</source>
        <translation>&amp;Fehlende:</translation>
    </message>
    <message>
        <source>Own script</source>
        <translation>Eigene Schrift</translation>
    </message>
    <message>
        <source>Show text</source>
        <translation>Text zeigen</translation>
    </message>
    <message>
        <source>Hide fonts</source>
        <translation>Schriften ausblenden</translation>
    </message>
    <message>
        <source>Fonts that lack characters of the sample text: show a sample in their own script, show the text anyway, or leave them out</source>
        <translation>Schriften, denen Zeichen des Mustertexts fehlen: ein Muster in ihrer eigenen Schrift zeigen, den Text trotzdem zeigen oder sie weglassen</translation>
    </message>
    <message>
        <source>Own script line: fonts that draw the text but are made for another script (CJK, Arabic, Indic fonts that also carry Latin) add a line in that script</source>
        <translation>Zeile in eigener Schrift: Schriften, die den Text zeichnen, aber für eine andere Schrift gemacht sind (CJK-, arabische, indische Schriften, die auch Latein enthalten), fügen eine Zeile in dieser Schrift hinzu</translation>
    </message>
    <message>
        <source>Own script line</source>
        <translation>Zeile in eigener Schrift</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Set &amp;Text</source>
        <translation>&amp;Text setzen</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Vorgabe</translation>
    </message>
    <message>
        <source>0 Fonts</source>
        <translation>0 Schriften</translation>
    </message>
    <message>
        <source>Find fonts (Ctrl+F)</source>
        <translation>Schriften finden (Strg+F)</translation>
    </message>
    <message>
        <source>Shows only the fonts whose name contains every word typed</source>
        <translation>Zeigt nur die Schriften, deren Name jedes eingegebene Wort enthält</translation>
    </message>
    <message>
        <source>Facets</source>
        <translation>Facetten</translation>
    </message>
    <message>
        <source>Reading the fonts&apos; facets...</source>
        <translation>Die Facetten der Schriften werden gelesen...</translation>
    </message>
    <message>
        <source>Families</source>
        <translation>Familien</translation>
    </message>
    <message>
        <source>One block per family, a line for each of its faces</source>
        <translation>Ein Block je Familie, eine Zeile für jeden ihrer Schnitte</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Markierte</translation>
    </message>
    <message>
        <source>Show only the marked fonts (Space or the box in a header marks a font)</source>
        <translation>Nur die markierten Schriften zeigen (die Leertaste oder das Kästchen in einer Kopfzeile markiert eine Schrift)</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Facets: </source>
        <translation>Facetten: </translation>
    </message>
    <message>
        <source>Save the List Shown</source>
        <translation>Die gezeigte Liste speichern</translation>
    </message>
    <message>
        <source>Font lists (*.txt);;All files (*)</source>
        <translation>Schriftlisten (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open a List</source>
        <translation>Eine Liste öffnen</translation>
    </message>
    <message>
        <source>No font of the list &quot;%1&quot; is in the fonts shown.</source>
        <translation>Keine Schrift der Liste „%1“ ist unter den gezeigten Schriften.</translation>
    </message>
    <message>
        <source>%1 marked</source>
        <translation>%1 markiert</translation>
    </message>
    <message>
        <source>Show only the fonts of the kinds, formats, languages, features... chosen</source>
        <translation>Nur die Schriften der gewählten Arten, Formate, Sprachen, Merkmale... zeigen</translation>
    </message>
    <message>
        <source>This font source tells no facets</source>
        <translation>Diese Schriftquelle nennt keine Facetten</translation>
    </message>
    <message>
        <source>&amp;Kind</source>
        <translation>&amp;Art</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>&amp;Languages</source>
        <translation>&amp;Sprachen</translation>
    </message>
    <message>
        <source>&amp;Scripts</source>
        <translation>Sc&amp;hriftsysteme</translation>
    </message>
    <message>
        <source>&amp;Weight</source>
        <translation>&amp;Gewicht</translation>
    </message>
    <message>
        <source>W&amp;idth</source>
        <translation>&amp;Breite</translation>
    </message>
    <message>
        <source>condensed</source>
        <translation>schmal</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>expanded</source>
        <translation>breit</translation>
    </message>
    <message>
        <source>Sla&amp;nt</source>
        <translation>&amp;Neigung</translation>
    </message>
    <message>
        <source>roman</source>
        <translation>aufrecht</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>kursiv</translation>
    </message>
    <message>
        <source>oblique</source>
        <translation>schräg</translation>
    </message>
    <message>
        <source>&amp;Features</source>
        <translation>&amp;Merkmale</translation>
    </message>
    <message>
        <source>&amp;Axes</source>
        <translation>A&amp;chsen</translation>
    </message>
    <message>
        <source>&amp;Clear the Facets</source>
        <translation>Facetten &amp;leeren</translation>
    </message>
    <message>
        <source>Sa&amp;ve the List Shown...</source>
        <translation>Gezeigte Liste s&amp;peichern...</translation>
    </message>
    <message>
        <source>Clear the &amp;Marks</source>
        <translation>&amp;Markierungen aufheben</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Scripts</source>
        <translation>Schriftsysteme</translation>
    </message>
    <message>
        <source>OpenType Features</source>
        <translation>OpenType-Merkmale</translation>
    </message>
    <message>
        <source>O&amp;pen a List...</source>
        <translation>Liste ö&amp;ffnen...</translation>
    </message>
</context>
<context>
    <name>TPreviewWindow</name>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>First page (Home)</source>
        <translation>Erste Seite (Pos1)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorige</translation>
    </message>
    <message>
        <source>Previous page (Page Up)</source>
        <translation>Vorige Seite (Bild auf)</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Next page (Page Down)</source>
        <translation>Nächste Seite (Bild ab)</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Last page (End)</source>
        <translation>Letzte Seite (Ende)</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom out (-)</source>
        <translation>Verkleinern (-)</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Vergrößern (+)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print the report</source>
        <translation>Den Bericht drucken</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save the report to a file</source>
        <translation>Den Bericht in eine Datei speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the preview (Esc)</source>
        <translation>Die Vorschau schließen (Esc)</translation>
    </message>
    <message>
        <source>Save Report As</source>
        <translation>Bericht speichern unter</translation>
    </message>
    <message>
        <source>Sending the job to %1</source>
        <translation>Der Auftrag wird an %1 gesendet</translation>
    </message>
    <message>
        <source>Writing page %p</source>
        <translation>Seite %p wird geschrieben</translation>
    </message>
</context>
<context>
    <name>TPrinterSetupDialog</name>
    <message>
        <source>Printer Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Pape&amp;r:</source>
        <translation>&amp;Papier:</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Vorgabe (%1)</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Vorgabe</translation>
    </message>
</context>
<context>
    <name>TRvSystem</name>
    <message>
        <source>Report Setup</source>
        <translation>Berichtseinrichtung</translation>
    </message>
    <message>
        <source>Report Status</source>
        <translation>Berichtsstatus</translation>
    </message>
    <message>
        <source>Report Preview</source>
        <translation>Berichtsvorschau</translation>
    </message>
    <message>
        <source>Generating page %p</source>
        <translation>Seite %p wird erzeugt</translation>
    </message>
    <message>
        <source>Printing page %p</source>
        <translation>Seite %p wird gedruckt</translation>
    </message>
    <message>
        <source>Web Page (HTML)</source>
        <translation>Webseite (HTML)</translation>
    </message>
    <message>
        <source>Adobe Acrobat (PDF)</source>
        <translation>Adobe Acrobat (PDF)</translation>
    </message>
</context>
<context>
    <name>TSetupDialog</name>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>Exemplare</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Choose the file</source>
        <translation>Die Datei wählen</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Fo&amp;rmat:</source>
        <translation>Fo&amp;rmat:</translation>
    </message>
    <message>
        <source>The font file&apos;s name, its format, version and licence</source>
        <translation>Der Name der Schriftdatei, ihr Format, ihre Version und Lizenz</translation>
    </message>
    <message>
        <source>La&amp;yout:</source>
        <translation>&amp;Layout:</translation>
    </message>
    <message>
        <source>Save Report As</source>
        <translation>Bericht speichern unter</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einrichten</translation>
    </message>
    <message>
        <source>&amp;Printer</source>
        <translation>&amp;Drucker</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>Da&amp;tei</translation>
    </message>
    <message>
        <source>&amp;Copies:</source>
        <translation>E&amp;xemplare:</translation>
    </message>
    <message>
        <source>Collat&amp;e</source>
        <translation>&amp;Sortieren</translation>
    </message>
    <message>
        <source>&amp;Duplex</source>
        <translation>D&amp;uplex</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Details &amp;line under each font&apos;s header</source>
        <translation>Angaben&amp;zeile unter der Kopfzeile jeder Schrift</translation>
    </message>
    <message>
        <source>No printers installed!</source>
        <translation>Keine Drucker installiert!</translation>
    </message>
</context>
<context>
    <name>TStatusWindow</name>
    <message>
        <source>Writing page 00000 of 00000</source>
        <translation>Seite 00000 von 00000 wird geschrieben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TWindowMenu</name>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Mi&amp;nimize</source>
        <translation>Mi&amp;nimieren</translation>
    </message>
    <message>
        <source>Ma&amp;ximize</source>
        <translation>Ma&amp;ximieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>TextShaper</name>
    <message>
        <source>its file cannot be read</source>
        <translation>ihre Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>FreeType cannot be started</source>
        <translation>FreeType kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>its file is empty</source>
        <translation>ihre Datei ist leer</translation>
    </message>
    <message>
        <source>FreeType does not know its file format</source>
        <translation>FreeType kennt ihr Dateiformat nicht</translation>
    </message>
    <message>
        <source>FreeType finds its file damaged</source>
        <translation>FreeType findet ihre Datei beschädigt</translation>
    </message>
    <message>
        <source>it holds bitmaps only</source>
        <translation>sie enthält nur Bitmaps</translation>
    </message>
    <message>
        <source>FreeType finds its tables damaged</source>
        <translation>FreeType findet ihre Tabellen beschädigt</translation>
    </message>
</context>
<context>
    <name>WebFontFile</name>
    <message>
        <source>its WOFF file is damaged (%1)</source>
        <translation>ihre WOFF-Datei ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>its WOFF2 data cannot be decoded</source>
        <translation>ihre WOFF2-Daten können nicht entschlüsselt werden</translation>
    </message>
</context>
<context>
    <name>typeshelf-cli</name>
    <message>
        <source>The screen font list: &quot;Default&quot; and every font family of the display, one name a line, in list order (locale collation, letter case ignored, each name once). Names are written one a line with \\, \t, \n, \r and \xHH for a backslash and control characters, so a line is always one name.</source>
        <translation>Die Liste der Bildschirmschriften: &quot;Default&quot; und jede Schriftfamilie der Anzeige, ein Name je Zeile, in der Reihenfolge der Liste (Sortierung des Gebietsschemas, Groß- und Kleinschreibung gleich, jeder Name einmal). Namen werden einer je Zeile geschrieben, mit \\, \t, \n, \r und \xHH für einen umgekehrten Schrägstrich und Steuerzeichen, so dass eine Zeile immer ein Name ist.</translation>
    </message>
    <message>
        <source>Selects the printer at INDEX (0 = the first line of &apos;printers&apos;) and lists its fonts instead: its resident fonts and the system&apos;s scalable families, sorted the same way.</source>
        <translation>Wählt den Drucker an INDEX (0 = die erste Zeile von &apos;printers&apos;) und listet stattdessen seine Schriften: seine eingebauten Schriften und die skalierbaren Familien des Systems, ebenso sortiert.</translation>
    </message>
    <message>
        <source>Only the screen fonts whose face has a glyph for every character of TEXT (spaces and controls need none).</source>
        <translation>Nur die Bildschirmschriften, deren Schnitt für jedes Zeichen von TEXT eine Glyphe hat (Leer- und Steuerzeichen brauchen keine).</translation>
    </message>
    <message>
        <source>--printer and --covering cannot be combined</source>
        <translation>--printer und --covering lassen sich nicht verbinden</translation>
    </message>
    <message>
        <source>--printer and --families cannot be combined: a printer&apos;s fonts are names, not faces</source>
        <translation>--printer und --families lassen sich nicht verbinden: die Schriften eines Druckers sind Namen, keine Schnitte</translation>
    </message>
    <message>
        <source>The printer names, one a line, in the print system&apos;s order.</source>
        <translation>Die Druckernamen, einer je Zeile, in der Reihenfolge des Drucksystems.</translation>
    </message>
    <message>
        <source>Per NAME one line: NAME, a tab, &apos;TrueType&apos; or &apos;-&apos;, a tab, the character-set code in decimal (0 ANSI, 2 symbol, 128 Shift-JIS...), a tab, the languages the face covers as fontconfig&apos;s tags joined by commas (&apos;-&apos; for none: symbol and private-use faces). A name the system lacks is measured through its substitute.</source>
        <translation>Je NAME eine Zeile: NAME, ein Tabulator, &apos;TrueType&apos; oder &apos;-&apos;, ein Tabulator, der Zeichensatzcode dezimal (0 ANSI, 2 Symbol, 128 Shift-JIS...), ein Tabulator, die Sprachen, die der Schnitt abdeckt, als Kürzel von fontconfig mit Kommas verbunden (&apos;-&apos; für keine: Symbol- und Private-Use-Schnitte). Ein Name, den das System nicht hat, wird über seinen Ersatz gemessen.</translation>
    </message>
    <message>
        <source>A font name, as the lists show it.</source>
        <translation>Ein Schriftname, wie die Listen ihn zeigen.</translation>
    </message>
    <message>
        <source>Printer index &apos;%1&apos; is not a whole number</source>
        <translation>Der Druckerindex „%1“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>No printer at index %1 (%2 printer found)</source>
        <translation>Kein Drucker an Index %1 (%2 Drucker gefunden)</translation>
    </message>
    <message>
        <source>No printer at index %1 (%2 printers found)</source>
        <translation>Kein Drucker an Index %1 (%2 Drucker gefunden)</translation>
    </message>
    <message>
        <source>Probe needs at least one NAME</source>
        <translation>probe braucht mindestens einen NAME</translation>
    </message>
    <message>
        <source>The details of the face that stands for NAME: family and style, file, face index, format, kind, version, foundry, designer, licence summary and URL, glyph count, languages, scripts, OpenType features, variation axes and named instances; one &quot;Field: value&quot; a line (&apos;-&apos; for none). Status 1 when nothing stands for NAME.</source>
        <translation>Die Angaben zum Schnitt, der für NAME steht: Familie und Stil, Datei, Schnittindex, Format, Art, Version, Hersteller, Gestalter, Lizenz und ihre URL, Glyphenzahl, Sprachen, Schriftsysteme, OpenType-Merkmale, Variationsachsen und benannte Instanzen; ein &quot;Feld: Wert&quot; je Zeile (&apos;-&apos; für keinen). Status 1, wenn nichts für NAME steht.</translation>
    </message>
    <message>
        <source>The details as one JSON object.</source>
        <translation>Die Angaben als ein JSON-Objekt.</translation>
    </message>
    <message>
        <source>Give one font name</source>
        <translation>Geben Sie einen Schriftnamen an</translation>
    </message>
    <message>
        <source>No installed face stands for &apos;%1&apos;</source>
        <translation>Kein installierter Schnitt steht für „%1“</translation>
    </message>
    <message>
        <source>Only the fonts whose face has the facets: words key:value,value separated by blanks, every word holding, a word after &quot;-&quot; must not (&quot;lang:pl,el kind:mono feature:smcp&quot;). lang, script, feature, axis: every value listed; kind, format, weight, width, slant: any one of them. Keys: lang (fontconfig&apos;s tags), script (ISO 15924), kind (serif, sans, mono, script, display, symbol, unclassified), format (truetype, cff, type1, bitmap, variable, colour), weight, width, slant, feature and axis (OpenType tags); see docs/cli.md. A report&apos;s title names them.</source>
        <translation>Nur die Schriften, deren Schnitt die Facetten hat: Wörter Schlüssel:Wert,Wert durch Leerzeichen getrennt, jedes Wort muss gelten, ein Wort nach &quot;-&quot; darf nicht gelten (&quot;lang:pl,el kind:mono feature:smcp&quot;). lang, script, feature, axis: jeder genannte Wert; kind, format, weight, width, slant: einer davon. Schlüssel: lang (Kürzel von fontconfig), script (ISO 15924), kind (serif, sans, mono, script, display, symbol, unclassified), format (truetype, cff, type1, bitmap, variable, colour), weight, width, slant, feature und axis (OpenType-Tags); siehe docs/cli.md. Der Titel eines Berichts nennt sie.</translation>
    </message>
    <message>
        <source>One entry per typographic family instead of every name: &apos;fonts&apos; lists the families, a report prints a block per family whose lines are its faces, each drawn in itself after its style name. --match and --where keep a family with a face they choose (--match against &quot;family style&quot;) and show those faces. The screen fonts only.</source>
        <translation>Ein Eintrag je typografischer Familie statt jedes Namens: &apos;fonts&apos; listet die Familien, ein Bericht druckt einen Block je Familie, dessen Zeilen ihre Schnitte sind, jeder in sich selbst nach seinem Stilnamen gezeichnet. --match und --where behalten eine Familie mit einem Schnitt, den sie wählen (--match gegen &quot;Familie Stil&quot;), und zeigen diese Schnitte. Nur die Bildschirmschriften.</translation>
    </message>
    <message>
        <source>Only the fonts named in FILE, one name a line as &apos;fonts&apos; writes them (letter case ignored), in list order.</source>
        <translation>Nur die in FILE genannten Schriften, ein Name je Zeile, wie &apos;fonts&apos; sie schreibt (Groß- und Kleinschreibung gleich), in der Reihenfolge der Liste.</translation>
    </message>
    <message>
        <source>--where: </source>
        <translation>--where: </translation>
    </message>
    <message>
        <source>Prints the report of the screen fonts (by default as the window&apos;s defaults give it), landscape on the printer&apos;s default paper, as the job &quot;System Fonts Report&quot;. No printer, a silent print system or a refused job give status 1; wrong usage gives status 2.</source>
        <translation>Druckt den Bericht der Bildschirmschriften (ohne Angaben so, wie die Vorgaben des Fensters ihn ergeben) quer auf dem Standardpapier des Druckers, als Auftrag &quot;System Fonts Report&quot;. Kein Drucker, ein schweigendes Drucksystem oder ein abgewiesener Auftrag ergeben Status 1; falscher Aufruf ergibt Status 2.</translation>
    </message>
    <message>
        <source>Number of copies, at least 1 (default 1).</source>
        <translation>Anzahl der Exemplare, mindestens 1 (Vorgabe 1).</translation>
    </message>
    <message>
        <source>The queue to print on (default: the print system&apos;s default printer, else its first).</source>
        <translation>Die Warteschlange, auf der gedruckt wird (Vorgabe: der Standarddrucker des Drucksystems, sonst sein erster).</translation>
    </message>
    <message>
        <source>Copies &apos;%1&apos; is not a whole number of at least 1</source>
        <translation>Exemplare „%1“ ist keine ganze Zahl von mindestens 1</translation>
    </message>
    <message>
        <source>No printer named &apos;%1&apos; (%2)</source>
        <translation>Kein Drucker namens „%1“ (%2)</translation>
    </message>
    <message>
        <source>the print system lists none or does not answer</source>
        <translation>das Drucksystem nennt keinen oder antwortet nicht</translation>
    </message>
    <message>
        <source>printers: %1</source>
        <translation>Drucker: %1</translation>
    </message>
    <message>
        <source>No printer is installed</source>
        <translation>Kein Drucker ist installiert</translation>
    </message>
    <message>
        <source>The report was not generated</source>
        <translation>Der Bericht wurde nicht erzeugt</translation>
    </message>
    <message>
        <source>The printed font report without its dialogs: the screen fonts, or with --printer the fonts of the printer at INDEX, as a PDF document, as HTML pages, or both. Pages: the printer&apos;s paper in landscape when --printer names one whose paper the print system tells, else letter landscape. A file that cannot be written is left as it was (status 1); wrong usage gives status 2.</source>
        <translation>Der gedruckte Schriftbericht ohne seine Dialoge: die Bildschirmschriften oder mit --printer die Schriften des Druckers an INDEX, als PDF-Dokument, als HTML-Seiten oder beides. Seiten: das Papier des Druckers quer, wenn --printer einen nennt, dessen Papier das Drucksystem angibt, sonst Letter quer. Eine Datei, die nicht geschrieben werden kann, bleibt, wie sie war (Status 1); falscher Aufruf ergibt Status 2.</translation>
    </message>
    <message>
        <source>Writes the report as a PDF document to FILE.</source>
        <translation>Schreibt den Bericht als PDF-Dokument nach FILE.</translation>
    </message>
    <message>
        <source>Writes the report as HTML pages: FILE, then pages 2, 3, ... and the fonts they draw with in the folder FILE_files.</source>
        <translation>Schreibt den Bericht als HTML-Seiten: FILE, dann die Seiten 2, 3, ... und die Schriften, mit denen sie zeichnen, im Ordner FILE_files.</translation>
    </message>
    <message>
        <source>The fonts of the printer at INDEX (0 = the first line of &apos;printers&apos;) instead of the screen fonts (default: the screen fonts).</source>
        <translation>Die Schriften des Druckers an INDEX (0 = die erste Zeile von &apos;printers&apos;) statt der Bildschirmschriften (Vorgabe: die Bildschirmschriften).</translation>
    </message>
    <message>
        <source>Report needs --pdf FILE or --html FILE</source>
        <translation>report braucht --pdf FILE oder --html FILE</translation>
    </message>
    <message>
        <source>--pdf and --html name the same file: %1</source>
        <translation>--pdf und --html nennen dieselbe Datei: %1</translation>
    </message>
    <message>
        <source>Only the fonts whose name contains every word of WORDS, each anywhere in the name, letter case and accents ignored (&quot;noto mono&quot; finds &quot;Noto Sans Mono&quot;), as the window&apos;s find field. A report&apos;s title then ends in &quot;(filtered)&quot;; report and print refuse to make a report of no fonts (status 1). Default: every font.</source>
        <translation>Nur die Schriften, deren Name jedes Wort von WORDS enthält, jedes irgendwo im Namen, Groß- und Kleinschreibung und Akzente gleich (&quot;noto mono&quot; findet &quot;Noto Sans Mono&quot;), wie das Suchfeld des Fensters. Der Titel eines Berichts endet dann auf &quot;(filtered)&quot;; report und print lehnen einen Bericht ohne Schriften ab (Status 1). Vorgabe: jede Schrift.</translation>
    </message>
    <message>
        <source>What the pages show: each font&apos;s block (catalogue, the default), each font&apos;s proof on pages of its own: details, waterfall, features, instances, coverage and characters (proof), or one text in every font (compare).</source>
        <translation>Was die Seiten zeigen: den Block jeder Schrift (catalogue, die Vorgabe), die Probeseiten jeder Schrift auf eigenen Seiten: Angaben, Größenreihe, Merkmale, Instanzen, Abdeckung und Zeichen (proof), oder einen Text in jeder Schrift (compare).</translation>
    </message>
    <message>
        <source>Layout &apos;%1&apos; is not one of %2</source>
        <translation>Das Layout „%1“ ist keines von %2</translation>
    </message>
    <message>
        <source>Sample size in points, %1 to %2 (default %3).</source>
        <translation>Mustergröße in Punkt, %1 bis %2 (Vorgabe %3).</translation>
    </message>
    <message>
        <source>Sample styles: %1 (default all).</source>
        <translation>Musterstile: %1 (Vorgabe all).</translation>
    </message>
    <message>
        <source>Sample text (default the alphabet and the digits).</source>
        <translation>Mustertext (Vorgabe: das Alphabet und die Ziffern).</translation>
    </message>
    <message>
        <source>Fonts lacking characters of the text: a sample in their own script (own, the default), the text anyway (text), or left out (hide).</source>
        <translation>Schriften, denen Zeichen des Texts fehlen: ein Muster in ihrer eigenen Schrift (own, die Vorgabe), trotzdem der Text (text) oder weggelassen (hide).</translation>
    </message>
    <message>
        <source>Fonts that draw the text but are made for another script (CJK, Arabic, Indic fonts that also carry Latin) add a line in that script, marked in their header (default: off).</source>
        <translation>Schriften, die den Text zeichnen, aber für eine andere Schrift gemacht sind (CJK-, arabische, indische Schriften, die auch Latein enthalten), fügen eine Zeile in dieser Schrift hinzu, in ihrer Kopfzeile vermerkt (Vorgabe: aus).</translation>
    </message>
    <message>
        <source>A line of each font&apos;s details under its header: the file&apos;s name, format, version and licence (default: none).</source>
        <translation>Eine Zeile mit den Angaben jeder Schrift unter ihrer Kopfzeile: Name, Format, Version und Lizenz der Datei (Vorgabe: keine).</translation>
    </message>
    <message>
        <source>Size &apos;%1&apos; is not a whole number</source>
        <translation>Die Größe „%1“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>Size %1 is outside %2 to %3 points</source>
        <translation>Die Größe %1 liegt außerhalb von %2 bis %3 Punkt</translation>
    </message>
    <message>
        <source>Style &apos;%1&apos; is not one of %2</source>
        <translation>Der Stil „%1“ ist keiner von %2</translation>
    </message>
    <message>
        <source>Missing &apos;%1&apos; is not one of own, text, hide</source>
        <translation>Fehlende „%1“ ist keines von own, text, hide</translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation>Zeigt diese Hilfe.</translation>
    </message>
    <message>
        <source>Usage: </source>
        <translation>Aufruf: </translation>
    </message>
    <message>
        <source>Unexpected &apos;%1&apos;</source>
        <translation>Unerwartet: „%1“</translation>
    </message>
    <message>
        <source>The ten strings of FILE&apos;s version block, one &apos;Field: value&apos; line each (&apos;Not defined&apos; where the block lacks a string).</source>
        <translation>Die zehn Zeichenketten des Versionsblocks von FILE, je eine Zeile &apos;Feld: Wert&apos; (&apos;Not defined&apos;, wo dem Block eine Zeichenkette fehlt).</translation>
    </message>
    <message>
        <source>The program file to read (default: the typeshelf program beside this one).</source>
        <translation>Die zu lesende Programmdatei (Vorgabe: das Programm typeshelf neben diesem).</translation>
    </message>
    <message>
        <source>Version takes at most one FILE</source>
        <translation>version nimmt höchstens eine FILE-Angabe</translation>
    </message>
    <message>
        <source>Unknown command &apos;%1&apos;; see typeshelf-cli --help</source>
        <translation>Unbekannter Befehl „%1“; siehe typeshelf-cli --help</translation>
    </message>
    <message>
        <source>Usage: typeshelf-cli COMMAND [OPTIONS]

Typeshelf&apos;s font catalogue and report, without a window. Exit status: 0 done, 1 failed, 2 wrong usage.

Commands:
</source>
        <translation>Aufruf: typeshelf-cli BEFEHL [OPTIONEN]

Der Schriftkatalog und Bericht von Typeshelf, ohne Fenster. Rückgabewert: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf.

Befehle:
</translation>
    </message>
    <message>
        <source>The screen fonts, or a printer&apos;s, one name a line</source>
        <translation>Die Bildschirmschriften oder die eines Druckers, ein Name je Zeile</translation>
    </message>
    <message>
        <source>The printers, in the print system&apos;s order</source>
        <translation>Die Drucker, in der Reihenfolge des Drucksystems</translation>
    </message>
    <message>
        <source>Each font&apos;s TrueType mark, character set and languages</source>
        <translation>Das TrueType-Zeichen, der Zeichensatz und die Sprachen jeder Schrift</translation>
    </message>
    <message>
        <source>The details of the face that stands for a font name</source>
        <translation>Die Angaben zum Schnitt, der für einen Schriftnamen steht</translation>
    </message>
    <message>
        <source>The fonts&apos; report written as PDF or HTML</source>
        <translation>Der Bericht der Schriften, als PDF oder HTML geschrieben</translation>
    </message>
    <message>
        <source>The fonts&apos; report sent to a printer</source>
        <translation>Der Bericht der Schriften, an einen Drucker gesendet</translation>
    </message>
    <message>
        <source>A program file&apos;s version block</source>
        <translation>Der Versionsblock einer Programmdatei</translation>
    </message>
    <message>
        <source>&apos;typeshelf-cli COMMAND --help&apos; shows a command&apos;s options.</source>
        <translation>&apos;typeshelf-cli BEFEHL --help&apos; zeigt die Optionen eines Befehls.</translation>
    </message>
</context>
</TS>
