<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TBanner</name>
    <message>
        <source>Subtitles by:                Enjoy the film!</source>
        <translation>Subtitles by:                Enjoy the film!</translation>
    </message>
    <message>
        <source>Here is some text and your Avatar</source>
        <translation>Here is some text and your Avatar</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Tressling</source>
        <translation>Tressling</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Left and Right</source>
        <translation>Left and Right</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>{733}{777}</source>
        <translation>{733}{777}</translation>
    </message>
    <message>
        <source>00:00:30</source>
        <translation>00:00:30</translation>
    </message>
    <message>
        <source>Demo wyglądu na ekranie:</source>
        <translation>How it looks on screen:</translation>
    </message>
    <message>
        <source>&amp;Keep each file as it was, as FILE~</source>
        <translation>&amp;Keep each file as it was, as FILE~</translation>
    </message>
    <message>
        <source>A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.</source>
        <translation>A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.</translation>
    </message>
    <message>
        <source>Append to subtitle file...</source>
        <translation>Append to subtitle file...</translation>
    </message>
    <message>
        <source>This does not look like a frame range such as {733}{777}; the lines carry it as typed.</source>
        <translation>This does not look like a frame range such as {733}{777}; the lines carry it as typed.</translation>
    </message>
    <message>
        <source>This does not look like a time such as 00:00:30; the lines carry it as typed.</source>
        <translation>This does not look like a time such as 00:00:30; the lines carry it as typed.</translation>
    </message>
    <message numerus="yes">
        <source>%n frame-based avatar lines added</source>
        <translation>
            <numerusform>%n frame-based avatar line added</numerusform>
            <numerusform>%n frame-based avatar lines added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n time-based avatar lines added</source>
        <translation>
            <numerusform>%n time-based avatar line added</numerusform>
            <numerusform>%n time-based avatar lines added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>frame-based (MicroDVD), %n avatar lines to add</source>
        <translation>
            <numerusform>frame-based (MicroDVD), %n avatar line to add</numerusform>
            <numerusform>frame-based (MicroDVD), %n avatar lines to add</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>time-based (TMPlayer), %n avatar lines to add</source>
        <translation>
            <numerusform>time-based (TMPlayer), %n avatar line to add</numerusform>
            <numerusform>time-based (TMPlayer), %n avatar lines to add</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, replacing the %n it has</source>
        <translation>
            <numerusform>, replacing the %n it has</numerusform>
            <numerusform>, replacing the %n it has</numerusform>
        </translation>
    </message>
    <message>
        <source>Add the avatar lines to the subtitle files?</source>
        <translation>Add the avatar lines to the subtitle files?</translation>
    </message>
    <message numerus="yes">
        <source>its %n other name(s) (hard links) keep the text it had</source>
        <translation>
            <numerusform>its %n other name (a hard link) keeps the text it had</numerusform>
            <numerusform>its %n other names (hard links) keep the text it had</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines too long for players</source>
        <translation>
            <numerusform>%n line too long for players</numerusform>
            <numerusform>%n lines too long for players</numerusform>
        </translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>All pictures (%1)</translation>
    </message>
    <message>
        <source>%1 is too large to show (%2 x %3 pixels)</source>
        <translation>%1 is too large to show (%2 x %3 pixels)</translation>
    </message>
    <message numerus="yes">
        <source>%n frame-based avatar lines replaced the %1 it had</source>
        <translation>
            <numerusform>%n frame-based avatar line replaced the %1 it had</numerusform>
            <numerusform>%n frame-based avatar lines replaced the %1 it had</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n time-based avatar lines replaced the %1 it had</source>
        <translation>
            <numerusform>%n time-based avatar line replaced the %1 it had</numerusform>
            <numerusform>%n time-based avatar lines replaced the %1 it had</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n overlay events replaced the %1 it had</source>
        <translation>
            <numerusform>%n overlay event replaced the %1 it had</numerusform>
            <numerusform>%n overlay events replaced the %1 it had</numerusform>
        </translation>
    </message>
    <message>
        <source>, the avatar drawn at %1% so that it stands beside the subtitles</source>
        <translation>, the avatar drawn at %1% so that it stands beside the subtitles</translation>
    </message>
    <message>
        <source>The lines in the boxes no longer hold a whole avatar:
%1

Make them anew from the picture, or cancel and write nothing?</source>
        <translation>The lines in the boxes no longer hold a whole avatar:
%1

Make them anew from the picture, or cancel and write nothing?</translation>
    </message>
    <message>
        <source>Make the lines anew</source>
        <translation>Make the lines anew</translation>
    </message>
    <message>
        <source>Append the avatar to a subtitle file</source>
        <translation>Append the avatar to a subtitle file</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>not a file on this computer</source>
        <translation>not a file on this computer</translation>
    </message>
    <message>
        <source>neither a picture nor a subtitle file</source>
        <translation>neither a picture nor a subtitle file</translation>
    </message>
    <message>
        <source>not loaded: one picture is taken at a time</source>
        <translation>not loaded: one picture is taken at a time</translation>
    </message>
    <message>
        <source>not appended: the picture dropped with it was not taken</source>
        <translation>not appended: the picture dropped with it was not taken</translation>
    </message>
    <message numerus="yes">
        <source>%n overlay events added</source>
        <translation>
            <numerusform>%n overlay event added</numerusform>
            <numerusform>%n overlay events added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ASS script, %n overlay events to add</source>
        <translation>
            <numerusform>ASS script, %n overlay event to add</numerusform>
            <numerusform>ASS script, %n overlay events to add</numerusform>
        </translation>
    </message>
    <message>
        <source>Subtitle files (*.txt *.sub *.ass *.ssa)</source>
        <translation>Subtitle files (*.txt *.sub *.ass *.ssa)</translation>
    </message>
    <message>
        <source>&amp;Wczytaj Logo/Avatar</source>
        <translation>&amp;Load Logo/Avatar</translation>
    </message>
    <message>
        <source>&amp;Położenie Logo/Avataru</source>
        <translation>Logo/Avatar &amp;Position</translation>
    </message>
    <message>
        <source>Wyświetl razem z napisami w &amp;czasie:</source>
        <translation>Show with the subtitles &amp;at:</translation>
    </message>
    <message>
        <source>lu&amp;b</source>
        <translation>o&amp;r</translation>
    </message>
    <message>
        <source>Dodaj &amp;ten tekst w ostatniej linii napisów:</source>
        <translation>Add this &amp;text as the last lines of the subtitles:</translation>
    </message>
    <message>
        <source>lub t&amp;en:</source>
        <translation>or t&amp;his:</translation>
    </message>
    <message>
        <source>Nakładka w skryptach ASS:</source>
        <translation>Overlay in ASS scripts:</translation>
    </message>
    <message>
        <source>&amp;od</source>
        <translation>&amp;from</translation>
    </message>
    <message>
        <source>&amp;do</source>
        <translation>t&amp;o</translation>
    </message>
    <message>
        <source>wy&amp;sokość</source>
        <translation>h&amp;eight</translation>
    </message>
    <message>
        <source> px</source>
        <comment>the overlay&apos;s height unit</comment>
        <translation> px</translation>
    </message>
    <message>
        <source>automatic</source>
        <comment>the overlay&apos;s height</comment>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Not a frame range such as {733}{777}: carried as typed</source>
        <translation>Not a frame range such as {733}{777}: carried as typed</translation>
    </message>
    <message>
        <source>Not a time such as 00:00:30: carried as typed</source>
        <translation>Not a time such as 00:00:30: carried as typed</translation>
    </message>
    <message>
        <source>The overlay&apos;s start is not a time such as 0:00:02.50</source>
        <translation>The overlay&apos;s start is not a time such as 0:00:02.50</translation>
    </message>
    <message>
        <source>The overlay&apos;s end is not a time such as 0:00:09.00</source>
        <translation>The overlay&apos;s end is not a time such as 0:00:09.00</translation>
    </message>
    <message>
        <source>The overlay ends before it starts</source>
        <translation>The overlay ends before it starts</translation>
    </message>
</context>
<context>
    <name>TPrepareDialog</name>
    <message numerus="yes">
        <source> pixels</source>
        <comment>the height&apos;s unit, after the number</comment>
        <translation>
            <numerusform> pixel</numerusform>
            <numerusform> pixels</numerusform>
        </translation>
    </message>
    <message>
        <source>256 (8 bits per pixel)</source>
        <translation>256 (8 bits per pixel)</translation>
    </message>
    <message>
        <source>16 (4 bits per pixel)</source>
        <translation>16 (4 bits per pixel)</translation>
    </message>
    <message>
        <source>&amp;Dithering</source>
        <translation>&amp;Dithering</translation>
    </message>
    <message>
        <source>automatic: a colour the picture lacks</source>
        <translation>automatic: a colour the picture lacks</translation>
    </message>
    <message>
        <source>&amp;Fit for players: the largest height up to this one whose lines they keep whole</source>
        <translation>&amp;Fit for players: the largest height up to this one whose lines they keep whole</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Height:</translation>
    </message>
    <message>
        <source>&amp;Colours:</source>
        <translation>&amp;Colours:</translation>
    </message>
    <message>
        <source>&amp;Key colour:</source>
        <translation>&amp;Key colour:</translation>
    </message>
    <message>
        <source>%1 x %2 pixels, %3 colours; archive %4 bytes; longest line %5 characters</source>
        <translation>%1 x %2 pixels, %3 colours; archive %4 bytes; longest line %5 characters</translation>
    </message>
    <message>
        <source>, more than the %1 a common player keeps</source>
        <translation>, more than the %1 a common player keeps</translation>
    </message>
    <message>
        <source>, within the %1 a common player keeps</source>
        <translation>, within the %1 a common player keeps</translation>
    </message>
    <message>
        <source> (height chosen: %1)</source>
        <translation> (height chosen: %1)</translation>
    </message>
    <message>
        <source>Not a colour: give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks.</source>
        <translation>Not a colour: give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks.</translation>
    </message>
    <message>
        <source>Prepare the avatar: %1</source>
        <translation>Prepare the avatar: %1</translation>
    </message>
</context>
</TS>
