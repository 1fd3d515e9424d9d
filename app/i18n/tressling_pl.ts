<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>TBanner</name>
    <message>
        <source>Subtitles by:                Enjoy the film!</source>
        <translation>Napisy zrobił:                Polecamy się!</translation>
    </message>
    <message>
        <source>Here is some text and your Avatar</source>
        <translation>Tu jest jakiś tekst i Twój Avatar</translation>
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
        <translation>Demo wyglądu na ekranie:</translation>
    </message>
    <message>
        <source>&amp;Keep each file as it was, as FILE~</source>
        <translation>&amp;Zachowaj każdy plik w dotychczasowej postaci jako PLIK~</translation>
    </message>
    <message>
        <source>A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.</source>
        <translation>Popularny odtwarzacz zachowuje %1 znaków linii klatkowej i %2 znaków linii czasowej. Mniejszy obrazek daje krótsze linie.</translation>
    </message>
    <message>
        <source>Append to subtitle file...</source>
        <translation>Dopisz do pliku napisów...</translation>
    </message>
    <message>
        <source>This does not look like a frame range such as {733}{777}; the lines carry it as typed.</source>
        <translation>To nie wygląda na zakres klatek taki jak {733}{777}; linie niosą go tak, jak go wpisano.</translation>
    </message>
    <message>
        <source>This does not look like a time such as 00:00:30; the lines carry it as typed.</source>
        <translation>To nie wygląda na czas taki jak 00:00:30; linie niosą go tak, jak go wpisano.</translation>
    </message>
    <message numerus="yes">
        <source>%n frame-based avatar lines added</source>
        <translation>
            <numerusform>dodano %n klatkową linię awatara</numerusform>
            <numerusform>dodano %n klatkowe linie awatara</numerusform>
            <numerusform>dodano %n klatkowych linii awatara</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n time-based avatar lines added</source>
        <translation>
            <numerusform>dodano %n czasową linię awatara</numerusform>
            <numerusform>dodano %n czasowe linie awatara</numerusform>
            <numerusform>dodano %n czasowych linii awatara</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>frame-based (MicroDVD), %n avatar lines to add</source>
        <translation>
            <numerusform>format klatkowy (MicroDVD), %n linia awatara do dodania</numerusform>
            <numerusform>format klatkowy (MicroDVD), %n linie awatara do dodania</numerusform>
            <numerusform>format klatkowy (MicroDVD), %n linii awatara do dodania</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>time-based (TMPlayer), %n avatar lines to add</source>
        <translation>
            <numerusform>format czasowy (TMPlayer), %n linia awatara do dodania</numerusform>
            <numerusform>format czasowy (TMPlayer), %n linie awatara do dodania</numerusform>
            <numerusform>format czasowy (TMPlayer), %n linii awatara do dodania</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, replacing the %n it has</source>
        <translation>
            <numerusform>, w miejsce %n, którą ma</numerusform>
            <numerusform>, w miejsce %n, które ma</numerusform>
            <numerusform>, w miejsce %n, które ma</numerusform>
        </translation>
    </message>
    <message>
        <source>Add the avatar lines to the subtitle files?</source>
        <translation>Dodać linie awatara do plików napisów?</translation>
    </message>
    <message numerus="yes">
        <source>its %n other name(s) (hard links) keep the text it had</source>
        <translation>
            <numerusform>jego %n inna nazwa (dowiązanie twarde) zachowuje dotychczasowy tekst</numerusform>
            <numerusform>jego %n inne nazwy (dowiązania twarde) zachowują dotychczasowy tekst</numerusform>
            <numerusform>jego %n innych nazw (dowiązań twardych) zachowuje dotychczasowy tekst</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines too long for players</source>
        <translation>
            <numerusform>%n linia za długa dla odtwarzaczy</numerusform>
            <numerusform>%n linie za długie dla odtwarzaczy</numerusform>
            <numerusform>%n linii za długich dla odtwarzaczy</numerusform>
        </translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>Wszystkie obrazki (%1)</translation>
    </message>
    <message>
        <source>%1 is too large to show (%2 x %3 pixels)</source>
        <translation>%1 jest za duży, by go pokazać (%2 x %3 pikseli)</translation>
    </message>
    <message numerus="yes">
        <source>%n frame-based avatar lines replaced the %1 it had</source>
        <translation>
            <numerusform>zastąpiono poprzednie linie awatara (%1) %n klatkową linią</numerusform>
            <numerusform>zastąpiono poprzednie linie awatara (%1) %n klatkowymi liniami</numerusform>
            <numerusform>zastąpiono poprzednie linie awatara (%1) %n klatkowymi liniami</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n time-based avatar lines replaced the %1 it had</source>
        <translation>
            <numerusform>zastąpiono poprzednie linie awatara (%1) %n czasową linią</numerusform>
            <numerusform>zastąpiono poprzednie linie awatara (%1) %n czasowymi liniami</numerusform>
            <numerusform>zastąpiono poprzednie linie awatara (%1) %n czasowymi liniami</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n overlay events replaced the %1 it had</source>
        <translation>
            <numerusform>zastąpiono poprzednie zdarzenia nakładki (%1) %n zdarzeniem</numerusform>
            <numerusform>zastąpiono poprzednie zdarzenia nakładki (%1) %n zdarzeniami</numerusform>
            <numerusform>zastąpiono poprzednie zdarzenia nakładki (%1) %n zdarzeniami</numerusform>
        </translation>
    </message>
    <message>
        <source>, the avatar drawn at %1% so that it stands beside the subtitles</source>
        <translation>, awatar narysowany w skali %1%, by stał obok napisów</translation>
    </message>
    <message>
        <source>The lines in the boxes no longer hold a whole avatar:
%1

Make them anew from the picture, or cancel and write nothing?</source>
        <translation>Linie w polach nie zawierają już całego awatara:
%1

Utworzyć je na nowo z obrazka, czy anulować i niczego nie zapisywać?</translation>
    </message>
    <message>
        <source>Make the lines anew</source>
        <translation>Utwórz linie na nowo</translation>
    </message>
    <message>
        <source>Append the avatar to a subtitle file</source>
        <translation>Dopisz awatara do pliku napisów</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Dopisz</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>not a file on this computer</source>
        <translation>to nie jest plik na tym komputerze</translation>
    </message>
    <message>
        <source>neither a picture nor a subtitle file</source>
        <translation>ani obrazek, ani plik napisów</translation>
    </message>
    <message>
        <source>not loaded: one picture is taken at a time</source>
        <translation>nie wczytano: naraz bierze się jeden obrazek</translation>
    </message>
    <message>
        <source>not appended: the picture dropped with it was not taken</source>
        <translation>nie dopisano: obrazek upuszczony razem z nim nie został wzięty</translation>
    </message>
    <message numerus="yes">
        <source>%n overlay events added</source>
        <translation>
            <numerusform>dodano %n zdarzenie nakładki</numerusform>
            <numerusform>dodano %n zdarzenia nakładki</numerusform>
            <numerusform>dodano %n zdarzeń nakładki</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ASS script, %n overlay events to add</source>
        <translation>
            <numerusform>skrypt ASS, %n zdarzenie nakładki do dodania</numerusform>
            <numerusform>skrypt ASS, %n zdarzenia nakładki do dodania</numerusform>
            <numerusform>skrypt ASS, %n zdarzeń nakładki do dodania</numerusform>
        </translation>
    </message>
    <message>
        <source>Subtitle files (*.txt *.sub *.ass *.ssa)</source>
        <translation>Pliki napisów (*.txt *.sub *.ass *.ssa)</translation>
    </message>
    <message>
        <source>&amp;Wczytaj Logo/Avatar</source>
        <translation>&amp;Wczytaj Logo/Avatar</translation>
    </message>
    <message>
        <source>&amp;Położenie Logo/Avataru</source>
        <translation>&amp;Położenie Logo/Avataru</translation>
    </message>
    <message>
        <source>Wyświetl razem z napisami w &amp;czasie:</source>
        <translation>Wyświetl razem z napisami w &amp;czasie:</translation>
    </message>
    <message>
        <source>lu&amp;b</source>
        <translation>lu&amp;b</translation>
    </message>
    <message>
        <source>Dodaj &amp;ten tekst w ostatniej linii napisów:</source>
        <translation>Dodaj &amp;ten tekst w ostatniej linii napisów:</translation>
    </message>
    <message>
        <source>lub t&amp;en:</source>
        <translation>lub t&amp;en:</translation>
    </message>
    <message>
        <source>Nakładka w skryptach ASS:</source>
        <translation>Nakładka w skryptach ASS:</translation>
    </message>
    <message>
        <source>&amp;od</source>
        <translation>&amp;od</translation>
    </message>
    <message>
        <source>&amp;do</source>
        <translation>&amp;do</translation>
    </message>
    <message>
        <source>wy&amp;sokość</source>
        <translation>wy&amp;sokość</translation>
    </message>
    <message>
        <source> px</source>
        <comment>the overlay&apos;s height unit</comment>
        <translation> px</translation>
    </message>
    <message>
        <source>automatic</source>
        <comment>the overlay&apos;s height</comment>
        <translation>automatyczna</translation>
    </message>
    <message>
        <source>Not a frame range such as {733}{777}: carried as typed</source>
        <translation>To nie zakres klatek jak {733}{777}: wpisane tak, jak jest</translation>
    </message>
    <message>
        <source>Not a time such as 00:00:30: carried as typed</source>
        <translation>To nie czas jak 00:00:30: wpisany tak, jak jest</translation>
    </message>
    <message>
        <source>The overlay&apos;s start is not a time such as 0:00:02.50</source>
        <translation>Początek nakładki nie jest czasem jak 0:00:02.50</translation>
    </message>
    <message>
        <source>The overlay&apos;s end is not a time such as 0:00:09.00</source>
        <translation>Koniec nakładki nie jest czasem jak 0:00:09.00</translation>
    </message>
    <message>
        <source>The overlay ends before it starts</source>
        <translation>Nakładka kończy się, zanim się zacznie</translation>
    </message>
</context>
<context>
    <name>TPrepareDialog</name>
    <message numerus="yes">
        <source> pixels</source>
        <comment>the height&apos;s unit, after the number</comment>
        <translation>
            <numerusform> piksel</numerusform>
            <numerusform> piksele</numerusform>
            <numerusform> pikseli</numerusform>
        </translation>
    </message>
    <message>
        <source>256 (8 bits per pixel)</source>
        <translation>256 (8 bitów na piksel)</translation>
    </message>
    <message>
        <source>16 (4 bits per pixel)</source>
        <translation>16 (4 bity na piksel)</translation>
    </message>
    <message>
        <source>&amp;Dithering</source>
        <translation>&amp;Rozpraszanie (dithering)</translation>
    </message>
    <message>
        <source>automatic: a colour the picture lacks</source>
        <translation>automatycznie: kolor, którego nie ma w obrazku</translation>
    </message>
    <message>
        <source>&amp;Fit for players: the largest height up to this one whose lines they keep whole</source>
        <translation>&amp;Dopasuj do odtwarzaczy: największa wysokość do tej, przy której zachowują linie w całości</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Wysokość:</translation>
    </message>
    <message>
        <source>&amp;Colours:</source>
        <translation>&amp;Kolory:</translation>
    </message>
    <message>
        <source>&amp;Key colour:</source>
        <translation>Kolor &amp;przezroczysty:</translation>
    </message>
    <message>
        <source>%1 x %2 pixels, %3 colours; archive %4 bytes; longest line %5 characters</source>
        <translation>%1 x %2 pikseli, kolorów: %3; archiwum: %4 bajtów; najdłuższa linia: %5 znaków</translation>
    </message>
    <message>
        <source>, more than the %1 a common player keeps</source>
        <translation>, więcej niż %1 zachowywanych przez popularny odtwarzacz</translation>
    </message>
    <message>
        <source>, within the %1 a common player keeps</source>
        <translation>, w granicach %1 zachowywanych przez popularny odtwarzacz</translation>
    </message>
    <message>
        <source> (height chosen: %1)</source>
        <translation> (wybrana wysokość: %1)</translation>
    </message>
    <message>
        <source>Not a colour: give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks.</source>
        <translation>To nie jest kolor: podaj #RRGGBB albo nazwę koloru, albo zostaw puste, by wybrać kolor, którego obrazek nie ma.</translation>
    </message>
    <message>
        <source>Prepare the avatar: %1</source>
        <translation>Przygotuj awatara: %1</translation>
    </message>
</context>
</TS>
