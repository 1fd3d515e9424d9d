<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>Core</name>
    <message>
        <source>the file is cut short</source>
        <translation>plik jest ucięty</translation>
    </message>
    <message>
        <source>damaged data</source>
        <translation>uszkodzone dane</translation>
    </message>
    <message>
        <source>it holds no frame</source>
        <translation>nie zawiera żadnej klatki</translation>
    </message>
    <message>
        <source>it has no colour table</source>
        <translation>nie ma tabeli kolorów</translation>
    </message>
    <message>
        <source>it uses a feature that is not read</source>
        <translation>używa funkcji, której program nie odczytuje</translation>
    </message>
    <message>
        <source>its samples cannot be read as 8-bit RGBA</source>
        <translation>jego próbek nie da się odczytać jako 8-bitowe RGBA</translation>
    </message>
    <message>
        <source>it has more than %1 scans</source>
        <translation>ma więcej niż %1 skanów</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>nie ma żadnych pikseli</translation>
    </message>
    <message>
        <source>not a PNG, JPEG, GIF, WebP or BMP file</source>
        <translation>to nie jest plik PNG, JPEG, GIF, WebP ani BMP</translation>
    </message>
    <message>
        <source>%1 does not read as a picture (%2)</source>
        <translation>%1 nie daje się odczytać jako obraz (%2)</translation>
    </message>
    <message>
        <source>%1 is the same file as %2; name each file once</source>
        <translation>%1 to ten sam plik co %2; podaj każdy plik raz</translation>
    </message>
    <message>
        <source>%1 is too large a file for a picture (%2 bytes; at most %3 are read)</source>
        <translation>%1 to zbyt duży plik jak na obraz (%2 bajtów; czytane jest najwyżej %3)</translation>
    </message>
    <message>
        <source>%1 is too large a picture (%2 x %3 pixels; at most %4 pixels are read)</source>
        <translation>%1 to zbyt duży obraz (%2 x %3 pikseli; czytane jest najwyżej %4 pikseli)</translation>
    </message>
    <message>
        <source>%1: %2 bytes announced; at most %3 are read</source>
        <translation>%1: zapowiedziano %2 bajtów; czytane jest najwyżej %3</translation>
    </message>
    <message>
        <source>%1: %2 bytes of compressed data announced, %3 present</source>
        <translation>%1: zapowiedziano %2 bajtów skompresowanych danych, jest %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: data follows the end of the zlib stream</source>
        <translation>%1: za końcem strumienia zlib są jeszcze dane</translation>
    </message>
    <message>
        <source>%1: inflates to %2 bytes, not %3</source>
        <translation>%1: rozpakowuje się do %2 bajtów, nie do %3</translation>
    </message>
    <message>
        <source>%1: inflates to more than %2 bytes</source>
        <translation>%1: rozpakowuje się do ponad %2 bajtów</translation>
    </message>
    <message>
        <source>%1: inflates to more than %2 bytes, more than its contents can need</source>
        <translation>%1: rozpakowuje się do ponad %2 bajtów, więcej, niż może potrzebować jego zawartość</translation>
    </message>
    <message>
        <source>%1: lines %2-%3</source>
        <translation>%1: linie %2-%3</translation>
    </message>
    <message>
        <source>%1: no compressed data for %2 bytes</source>
        <translation>%1: brak skompresowanych danych dla %2 bajtów</translation>
    </message>
    <message>
        <source>%1: the header is cut short</source>
        <translation>%1: nagłówek jest ucięty</translation>
    </message>
    <message>
        <source>%1: the picture in the archive is not a BMP file (%2)</source>
        <translation>%1: obraz w archiwum nie jest plikiem BMP (%2)</translation>
    </message>
    <message>
        <source>%1: the zlib stream is cut short</source>
        <translation>%1: strumień zlib jest ucięty</translation>
    </message>
    <message>
        <source>%1: the zlib stream is damaged (%2)</source>
        <translation>%1: strumień zlib jest uszkodzony (%2)</translation>
    </message>
    <message>
        <source>%1: zlib cannot start</source>
        <translation>%1: zlib nie może wystartować</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a hexadecimal digit</source>
        <translation>„%1” nie jest cyfrą szesnastkową</translation>
    </message>
    <message>
        <source>Bitmap bit count is not supported (%1)</source>
        <translation>Nieobsługiwana liczba bitów na piksel bitmapy (%1)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (%1 with %2 bits per pixel)</source>
        <translation>Nieobsługiwana kompresja bitmapy (%1 przy %2 bitach na piksel)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (Huffman 1D)</source>
        <translation>Nieobsługiwana kompresja bitmapy (Huffman 1D)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (JPEG)</source>
        <translation>Nieobsługiwana kompresja bitmapy (JPEG)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (PNG)</source>
        <translation>Nieobsługiwana kompresja bitmapy (PNG)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (RLE24)</source>
        <translation>Nieobsługiwana kompresja bitmapy (RLE24)</translation>
    </message>
    <message>
        <source>Bitmap header size is not valid (%1)</source>
        <translation>Nieprawidłowy rozmiar nagłówka bitmapy (%1)</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Nieprawidłowy obraz bitmapy</translation>
    </message>
    <message>
        <source>Bitmap image is not valid: a run-length bitmap cannot be top-down</source>
        <translation>Nieprawidłowy obraz bitmapy: bitmapa z kompresją RLE nie może być zapisana od góry</translation>
    </message>
    <message>
        <source>Bitmap image is truncated</source>
        <translation>Obraz bitmapy jest ucięty</translation>
    </message>
    <message>
        <source>Bitmap is too large (%1 x %2 pixels; at most %3)</source>
        <translation>Bitmapa jest zbyt duża (%1 x %2 pikseli; najwyżej %3)</translation>
    </message>
    <message>
        <source>Bitmap planes value is not valid (%1)</source>
        <translation>Nieprawidłowa liczba płaszczyzn bitmapy (%1)</translation>
    </message>
    <message>
        <source>Bitmap size is not valid (%1 x %2)</source>
        <translation>Nieprawidłowy rozmiar bitmapy (%1 x %2)</translation>
    </message>
    <message>
        <source>Bitmap size is not valid</source>
        <translation>Nieprawidłowy rozmiar bitmapy</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Nie można utworzyć pliku „%1”. %2</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Nie można otworzyć pliku „%1”. %2</translation>
    </message>
    <message>
        <source>Cannot read standard input. %1</source>
        <translation>Nie można czytać standardowego wejścia. %1</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Nie można zapisać pliku „%1”. %2</translation>
    </message>
    <message>
        <source>Compressed data too large for the archive (%1 bytes; at most 4294967295): &quot;%2&quot;</source>
        <translation>Skompresowane dane są zbyt duże dla archiwum (%1 bajtów; najwyżej 4294967295): „%2”</translation>
    </message>
    <message>
        <source>Directory too long for the archive (%1 bytes; at most 255): &quot;%2&quot;</source>
        <translation>Folder zbyt długi dla archiwum (%1 bajtów; najwyżej 255): „%2”</translation>
    </message>
    <message>
        <source>File changed while it was read: &quot;%1&quot;</source>
        <translation>Plik zmienił się w trakcie czytania: „%1”</translation>
    </message>
    <message>
        <source>File name too long for the archive (%1 bytes; at most 255): &quot;%2&quot;</source>
        <translation>Nazwa pliku zbyt długa dla archiwum (%1 bajtów; najwyżej 255): „%2”</translation>
    </message>
    <message>
        <source>File too large for the archive (%1 bytes; at most 4294967295): &quot;%2&quot;</source>
        <translation>Plik zbyt duży dla archiwum (%1 bajtów; najwyżej 4294967295): „%2”</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>Nieprawidłowy obraz ikony</translation>
    </message>
    <message>
        <source>It holds more than %1 bytes</source>
        <translation>Zawiera ponad %1 bajtów</translation>
    </message>
    <message>
        <source>Metafile is not valid</source>
        <translation>Nieprawidłowy metaplik</translation>
    </message>
    <message>
        <source>Not a regular file (a FIFO)</source>
        <translation>To nie zwykły plik (kolejka FIFO)</translation>
    </message>
    <message>
        <source>Not a regular file (a device)</source>
        <translation>To nie zwykły plik (urządzenie)</translation>
    </message>
    <message>
        <source>Not a regular file (a folder)</source>
        <translation>To nie zwykły plik (folder)</translation>
    </message>
    <message>
        <source>Not a regular file (a socket)</source>
        <translation>To nie zwykły plik (gniazdo)</translation>
    </message>
    <message>
        <source>Not a regular file (of another kind)</source>
        <translation>To nie zwykły plik (inny rodzaj)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Brak pamięci</translation>
    </message>
    <message>
        <source>Picture file is too large (%1 bytes)</source>
        <translation>Plik obrazu jest zbyt duży (%1 bajtów)</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Błąd odczytu strumienia</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Błąd zapisu strumienia</translation>
    </message>
    <message>
        <source>The colour quantiser cannot start</source>
        <translation>Nie można uruchomić redukcji kolorów</translation>
    </message>
    <message>
        <source>The colour quantiser failed</source>
        <translation>Redukcja kolorów nie powiodła się</translation>
    </message>
    <message>
        <source>The file is locked by another process</source>
        <translation>Plik jest zablokowany przez inny proces</translation>
    </message>
    <message>
        <source>The picture is empty</source>
        <translation>Obraz jest pusty</translation>
    </message>
    <message>
        <source>The symbolic link leads to no file (%1)</source>
        <translation>Dowiązanie symboliczne nie prowadzi do pliku (%1)</translation>
    </message>
    <message>
        <source>UTF-16 subtitle files are not supported; save the file as UTF-8 or in an 8-bit code page</source>
        <translation>Pliki napisów w UTF-16 nie są obsługiwane; zapisz plik jako UTF-8 lub w 8-bitowej stronie kodowej</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Nieznany błąd</translation>
    </message>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>Nieznane rozszerzenie pliku obrazu (.%1)</translation>
    </message>
    <message>
        <source>an event of style &quot;%1&quot; with fewer fields than its Format line</source>
        <translation>zdarzenie stylu „%1” ma mniej pól niż jego wiersz Format</translation>
    </message>
    <message>
        <source>an event of style &quot;%1&quot; without the overlay&apos;s mark</source>
        <translation>zdarzenie stylu „%1” bez znacznika nakładki</translation>
    </message>
    <message>
        <source>an odd number of hexadecimal digits</source>
        <translation>nieparzysta liczba cyfr szesnastkowych</translation>
    </message>
    <message>
        <source>archive entry %1 (%2)</source>
        <translation>pozycja archiwum %1 (%2)</translation>
    </message>
    <message>
        <source>archive entry %1</source>
        <translation>pozycja archiwum %1</translation>
    </message>
    <message>
        <source>avatar line %1 where line %2 belongs (lines missing or out of order)</source>
        <translation>linia avatara %1 tam, gdzie powinna być linia %2 (brak linii lub są w złej kolejności)</translation>
    </message>
    <message>
        <source>cannot tell the subtitle format: as many lines look frame-based as time-based</source>
        <translation>nie można rozpoznać formatu napisów: tyle samo linii wygląda na klatkowe co na czasowe</translation>
    </message>
    <message>
        <source>cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text</source>
        <translation>nie można rozpoznać formatu napisów: żadna linia nie wygląda jak {początek}{koniec}tekst ani gg:mm:ss:tekst</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>jest pusty</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>linia %1: %2</translation>
    </message>
    <message>
        <source>no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)</source>
        <translation>nie znaleziono linii avatara (klatek od {999990}{999990} ani czasów od 23:59:50:)</translation>
    </message>
    <message>
        <source>no avatar overlay: no events of style &quot;%1&quot;</source>
        <translation>brak nakładki avatara: brak zdarzeń stylu „%1”</translation>
    </message>
    <message>
        <source>no height makes lines of at most %1 characters of %2</source>
        <translation>żadna wysokość nie daje z %2 linii o najwyżej %1 znakach</translation>
    </message>
    <message>
        <source>not a subtitle file: its bytes are not text</source>
        <translation>to nie plik napisów: jego bajty nie są tekstem</translation>
    </message>
    <message>
        <source>not an ASS script: it does not begin with [Script Info]</source>
        <translation>to nie skrypt ASS: nie zaczyna się od [Script Info]</translation>
    </message>
    <message>
        <source>read is not an supported operation.</source>
        <translation>odczyt nie jest obsługiwaną operacją.</translation>
    </message>
    <message>
        <source>reset is not an supported operation.</source>
        <translation>reset nie jest obsługiwaną operacją.</translation>
    </message>
    <message>
        <source>seek is not an supported operation.</source>
        <translation>przesunięcie nie jest obsługiwaną operacją.</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>standardowe wejście</translation>
    </message>
    <message>
        <source>the [Events] section has no Format line with Start, End, Style and, last, Text</source>
        <translation>sekcja [Events] nie ma wiersza Format z polami Start, End, Style i, na końcu, Text</translation>
    </message>
    <message>
        <source>the archive is empty</source>
        <translation>archiwum jest puste</translation>
    </message>
    <message>
        <source>the avatar lines are interrupted by other text</source>
        <translation>linie avatara przerywa inny tekst</translation>
    </message>
    <message>
        <source>the overlay costs a player about %1 lines of dialogue a frame</source>
        <translation>nakładka kosztuje odtwarzacz w każdej klatce tyle, co około %1 linii dialogu</translation>
    </message>
    <message>
        <source>the overlay costs a player about %1 lines of dialogue a frame; an avatar of 16 colours costs much less</source>
        <translation>nakładka kosztuje odtwarzacz w każdej klatce tyle, co około %1 linii dialogu; awatar o 16 kolorach kosztuje znacznie mniej</translation>
    </message>
    <message>
        <source>%1 has a thousand backups already; none is replaced, so none is made</source>
        <translation>%1 ma już tysiąc kopii zapasowych; żadna nie jest zastępowana, więc nowa nie powstaje</translation>
    </message>
    <message>
        <source>the original kept as %1, since %2 holds an earlier backup</source>
        <translation>oryginał zachowany jako %1, bo %2 zawiera wcześniejszą kopię</translation>
    </message>
    <message>
        <source>the overlay&apos;s drawing is not made of rectangles within the picture</source>
        <translation>rysunek nakładki nie składa się z prostokątów w obrębie obrazu</translation>
    </message>
    <message>
        <source>the overlay&apos;s drawing is not made of rectangles</source>
        <translation>rysunek nakładki nie składa się z prostokątów</translation>
    </message>
    <message>
        <source>the overlay&apos;s drawings paint far more than its picture</source>
        <translation>rysunki nakładki malują o wiele więcej niż jej obraz</translation>
    </message>
    <message>
        <source>the overlay&apos;s event has no colour</source>
        <translation>zdarzenie nakładki nie ma koloru</translation>
    </message>
    <message>
        <source>the overlay&apos;s event has no override block</source>
        <translation>zdarzenie nakładki nie ma bloku znaczników</translation>
    </message>
    <message>
        <source>the overlay&apos;s events describe different pictures</source>
        <translation>zdarzenia nakładki opisują różne obrazy</translation>
    </message>
    <message>
        <source>the overlay&apos;s mark is damaged</source>
        <translation>znacznik nakładki jest uszkodzony</translation>
    </message>
    <message>
        <source>the picture is %1 x %2 pixels; an overlay draws at most %3 x %3</source>
        <translation>obraz ma %1 x %2 pikseli; nakładka rysuje najwyżej %3 x %3</translation>
    </message>
    <message>
        <source>the picture is empty: an overlay needs one with pixels</source>
        <translation>obraz jest pusty: nakładka potrzebuje obrazu z pikselami</translation>
    </message>
    <message>
        <source>the script has no [Events] section</source>
        <translation>skrypt nie ma sekcji [Events]</translation>
    </message>
    <message>
        <source>the script&apos;s %1 is not a size: %2</source>
        <translation>%1 skryptu nie jest rozmiarem: %2</translation>
    </message>
    <message>
        <source>the script&apos;s resolution is not a size</source>
        <translation>rozdzielczość skryptu nie jest rozmiarem</translation>
    </message>
    <message>
        <source>the styles section has no Format line with a Name</source>
        <translation>sekcja stylów nie ma wiersza Format z polem Name</translation>
    </message>
    <message>
        <source>write is not an supported operation.</source>
        <translation>zapis nie jest obsługiwaną operacją.</translation>
    </message>
    <message>
        <source>zLib returned: unknown error (%1)</source>
        <translation>zLib zwrócił: nieznany błąd (%1)</translation>
    </message>
    <message>
        <source>zlib returned: ERRNO</source>
        <translation>zlib zwrócił: ERRNO</translation>
    </message>
    <message>
        <source>zlib returned: Stream error</source>
        <translation>zlib zwrócił: błąd strumienia</translation>
    </message>
    <message>
        <source>zlib returned: buffer error</source>
        <translation>zlib zwrócił: błąd bufora</translation>
    </message>
    <message>
        <source>zlib returned: data error</source>
        <translation>zlib zwrócił: błąd danych</translation>
    </message>
    <message>
        <source>zlib returned: memory error</source>
        <translation>zlib zwrócił: błąd pamięci</translation>
    </message>
    <message>
        <source>zlib returned: version error</source>
        <translation>zlib zwrócił: błąd wersji</translation>
    </message>
    <message>
        <source>The overlay ends before it starts</source>
        <translation>Nakładka kończy się, zanim się zacznie</translation>
    </message>
    <message>
        <source>The overlay&apos;s end is not a time such as 0:00:09.00</source>
        <translation>Koniec nakładki nie jest czasem jak 0:00:09.00</translation>
    </message>
    <message>
        <source>The overlay&apos;s start is not a time such as 0:00:02.50</source>
        <translation>Początek nakładki nie jest czasem jak 0:00:02.50</translation>
    </message>
    <message>
        <source>%1 frame-based avatar lines added</source>
        <translation>dodano klatkowe linie awatara: %1</translation>
    </message>
    <message>
        <source>%1 frame-based avatar lines replaced the %2 it had</source>
        <translation>klatkowe linie awatara (%1) zastąpiły poprzednie (%2)</translation>
    </message>
    <message>
        <source>%1 holds an earlier backup: a backup of the original would be kept as %2</source>
        <translation>%1 zawiera wcześniejszą kopię zapasową: kopia oryginału zostałaby zachowana jako %2</translation>
    </message>
    <message>
        <source>%1 of its avatar lines are longer than %2 characters (the longest has %3); a common player cuts them there</source>
        <translation>linie awatara dłuższe niż %2 znaków: %1 (najdłuższa ma %3); typowy odtwarzacz je tam obcina</translation>
    </message>
    <message>
        <source>%1 overlay events added</source>
        <translation>dodano zdarzenia nakładki: %1</translation>
    </message>
    <message>
        <source>%1 overlay events replaced the %2 it had</source>
        <translation>zdarzenia nakładki (%1) zastąpiły poprzednie (%2)</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>%1 time-based avatar lines added</source>
        <translation>dodano czasowe linie awatara: %1</translation>
    </message>
    <message>
        <source>%1 time-based avatar lines replaced the %2 it had</source>
        <translation>czasowe linie awatara (%1) zastąpiły poprzednie (%2)</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>od %1 do %2</translation>
    </message>
    <message>
        <source>%1, replacing the %2 it has</source>
        <translation>%1, w miejsce tych, które ma (%2)</translation>
    </message>
    <message>
        <source>%1: neither a picture nor a subtitle file</source>
        <translation>%1: ani obrazek, ani plik napisów</translation>
    </message>
    <message>
        <source>not appended: the picture is empty, and films get no lines of nothing</source>
        <translation>nie dopisano: obrazek jest pusty, a pliki nie dostają linii z niczego</translation>
    </message>
    <message>
        <source>%1 loads as an empty picture: its lines carry no picture, and no film is appended with it</source>
        <translation>%1 wczytuje się jako pusty obrazek: jego linie nie niosą obrazka i żaden plik napisów nie zostanie z nim uzupełniony</translation>
    </message>
    <message>
        <source>changed since it was read: not appended; try again</source>
        <translation>zmienił się od odczytu: nie dopisano; spróbuj ponownie</translation>
    </message>
    <message>
        <source>%1 changed since it was read</source>
        <translation>%1 zmienił się od odczytu</translation>
    </message>
    <message>
        <source>changed since it was read</source>
        <translation>zmienił się od odczytu</translation>
    </message>
    <message>
        <source>%1: not appended: the picture dropped with it is empty</source>
        <translation>%1: nie dopisano: obrazek upuszczony razem z nim jest pusty</translation>
    </message>
    <message>
        <source>%1: not appended: the picture dropped with it was not taken</source>
        <translation>%1: nie dopisano: obrazek upuszczony razem z nim nie został wzięty</translation>
    </message>
    <message>
        <source>%1: not loaded: one picture is taken at a time</source>
        <translation>%1: nie wczytano: naraz bierze się jeden obrazek</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>ASS script, %1 overlay events to add</source>
        <translation>skrypt ASS, zdarzenia nakładki do dodania: %1</translation>
    </message>
    <message>
        <source>frame-based (MicroDVD), %1 avatar lines to add</source>
        <translation>format klatkowy (MicroDVD), linie awatara do dodania: %1</translation>
    </message>
    <message>
        <source>its %1 other name(s) (hard links) keep the text it had</source>
        <translation>jego inne nazwy (dowiązania twarde) zachowują dotychczasowy tekst: %1</translation>
    </message>
    <message>
        <source>its display frames %1 are not a frame range such as {733}{777}: players will not show the avatar</source>
        <translation>jego klatki wyświetlania %1 to nie zakres klatek jak {733}{777}: odtwarzacze nie pokażą awatara</translation>
    </message>
    <message>
        <source>its display time %1 is not a time such as 00:00:30: players will not show the avatar</source>
        <translation>jego czas wyświetlania %1 to nie czas jak 00:00:30: odtwarzacze nie pokażą awatara</translation>
    </message>
    <message>
        <source>not a frame range such as {733}{777}: the lines carry it as typed, and players will not show the avatar of frame-based films</source>
        <translation>to nie zakres klatek jak {733}{777}: linie niosą go tak, jak go wpisano, a odtwarzacze nie pokażą awatara filmów klatkowych</translation>
    </message>
    <message>
        <source>not a time such as 00:00:30: the lines carry it as typed, and players will not show the avatar of time-based films</source>
        <translation>to nie czas jak 00:00:30: linie niosą go tak, jak go wpisano, a odtwarzacze nie pokażą awatara filmów czasowych</translation>
    </message>
    <message>
        <source>the avatar is too large to stand beside the subtitles at its usual size; it is drawn at %1%</source>
        <translation>awatar jest za duży, by w zwykłym rozmiarze stanąć obok napisów; zostanie narysowany w skali %1%</translation>
    </message>
    <message>
        <source>the avatar&apos;s height is a whole number of pixels from %1 to %2, not %3</source>
        <translation>wysokość awatara to liczba całkowita pikseli od %1 do %2, nie %3</translation>
    </message>
    <message>
        <source>the colours are 16 or 256, not %1</source>
        <translation>kolorów jest 16 albo 256, nie %1</translation>
    </message>
    <message>
        <source>the overlay is %1 KB of text; an avatar of 16 colours, or made without dithering, is smaller</source>
        <translation>nakładka to %1 KB tekstu; awatar o 16 kolorach albo zrobiony bez rozpraszania jest mniejszy</translation>
    </message>
    <message>
        <source>the overlay&apos;s height is a whole number of script pixels from %1 to %2, or 0 or empty for the usual one, not %3</source>
        <translation>wysokość nakładki to liczba całkowita pikseli skryptu od %1 do %2 albo 0 lub puste pole dla zwykłej, nie %3</translation>
    </message>
    <message>
        <source>time-based (TMPlayer), %1 avatar lines to add</source>
        <translation>format czasowy (TMPlayer), linie awatara do dodania: %1</translation>
    </message>
    <message>
        <source>a tenth of the script&apos;s height</source>
        <translation>jedna dziesiąta wysokości skryptu</translation>
    </message>
    <message>
        <source>%1 lines too long for players</source>
        <translation>linie za długie dla odtwarzaczy: %1</translation>
    </message>
    <message>
        <source>%1: cancelled; it is left as it was</source>
        <translation>%1: anulowano; zostaje bez zmian</translation>
    </message>
    <message>
        <source>cancelled: left as it was</source>
        <translation>anulowano: zostawiony bez zmian</translation>
    </message>
    <message>
        <source>not appended: cancelled</source>
        <translation>nie dopisano: anulowano</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>anulowano</translation>
    </message>
    <message>
        <source>not a colour: %1; give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks</source>
        <translation>to nie kolor: %1; podaj #RRGGBB albo nazwę koloru, albo zostaw puste dla koloru, którego nie ma w obrazku</translation>
    </message>
    <message>
        <source>keeps its position %1</source>
        <translation>zachowuje swoje położenie %1</translation>
    </message>
    <message>
        <source>keeps its display frames %1</source>
        <translation>zachowuje swoje klatki wyświetlania %1</translation>
    </message>
    <message>
        <source>keeps its display time %1</source>
        <translation>zachowuje swój czas wyświetlania %1</translation>
    </message>
    <message>
        <source>keeps its overlay interval %1</source>
        <translation>zachowuje swój czas nakładki %1</translation>
    </message>
    <message>
        <source>keeps its overlay height %1</source>
        <translation>zachowuje swoją wysokość nakładki %1</translation>
    </message>
    <message>
        <source>position %1 changed to %2</source>
        <translation>położenie %1 zmienione na %2</translation>
    </message>
    <message>
        <source>display frames %1 changed to %2</source>
        <translation>klatki wyświetlania %1 zmienione na %2</translation>
    </message>
    <message>
        <source>display time %1 changed to %2</source>
        <translation>czas wyświetlania %1 zmieniony na %2</translation>
    </message>
    <message>
        <source>overlay interval %1 changed to %2</source>
        <translation>czas nakładki %1 zmieniony na %2</translation>
    </message>
    <message>
        <source>overlay height %1 changed to %2</source>
        <translation>wysokość nakładki %1 zmieniona na %2</translation>
    </message>
    <message>
        <source>A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.</source>
        <translation>Popularny odtwarzacz zachowuje %1 znaków linii klatkowej i %2 znaków linii czasowej. Mniejszy obrazek daje krótsze linie.</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>1 frame-based line is longer than %1 characters (the longest has %2); a common player cuts them there</source>
        <translation>1 linia klatkowa jest dłuższa niż %1 znaków (ma %2); typowy odtwarzacz ją tam obcina</translation>
    </message>
    <message>
        <source>1 time-based line is longer than %1 characters (the longest has %2); a common player cuts them there</source>
        <translation>1 linia czasowa jest dłuższa niż %1 znaków (ma %2); typowy odtwarzacz ją tam obcina</translation>
    </message>
    <message>
        <source>%1 frame-based lines are longer than %2 characters (the longest has %3); a common player cuts them there</source>
        <translation>linie klatkowe dłuższe niż %2 znaków: %1 (najdłuższa ma %3); typowy odtwarzacz je tam obcina</translation>
    </message>
    <message>
        <source>%1 time-based lines are longer than %2 characters (the longest has %3); a common player cuts them there</source>
        <translation>linie czasowe dłuższe niż %2 znaków: %1 (najdłuższa ma %3); typowy odtwarzacz je tam obcina</translation>
    </message>
    <message>
        <source>The overlay&apos;s fade is not milliseconds in and out such as 500,500 (each at most %1)</source>
        <translation>Przenikanie nakładki to nie milisekundy pojawiania się i znikania jak 500,500 (każda liczba najwyżej %1)</translation>
    </message>
    <message>
        <source>no fade</source>
        <translation>bez przenikania</translation>
    </message>
    <message>
        <source>%1 ms in, %2 ms out</source>
        <translation>%1 ms pojawiania się, %2 ms znikania</translation>
    </message>
    <message>
        <source>keeps its overlay fade, %1</source>
        <translation>zachowuje przenikanie nakładki: %1</translation>
    </message>
    <message>
        <source>overlay fade, %1, changed to %2</source>
        <translation>przenikanie nakładki %1 zmienione na %2</translation>
    </message>
    <message>
        <source>the overlay&apos;s fade is damaged</source>
        <translation>przenikanie nakładki jest uszkodzone</translation>
    </message>
    <message>
        <source>in the top-left corner</source>
        <translation>w lewym górnym rogu</translation>
    </message>
    <message>
        <source>in the top-right corner</source>
        <translation>w prawym górnym rogu</translation>
    </message>
    <message>
        <source>in the bottom-left corner</source>
        <translation>w lewym dolnym rogu</translation>
    </message>
    <message>
        <source>in the bottom-right corner</source>
        <translation>w prawym dolnym rogu</translation>
    </message>
    <message>
        <source>beside the line</source>
        <translation>obok linii</translation>
    </message>
    <message>
        <source>keeps its overlay %1</source>
        <translation>zachowuje nakładkę %1</translation>
    </message>
    <message>
        <source>overlay %1 now stands %2</source>
        <translation>nakładka %1 stoi teraz %2</translation>
    </message>
    <message>
        <source>1 of its lines stands %1 while the overlay is shown there</source>
        <translation>1 z jego linii stoi %1, gdy widać tam nakładkę</translation>
    </message>
    <message>
        <source>%1 of its lines stand %2 while the overlay is shown there</source>
        <translation>linie stojące %2, gdy widać tam nakładkę: %1</translation>
    </message>
    <message>
        <source>top left</source>
        <translation>lewy górny róg</translation>
    </message>
    <message>
        <source>top right</source>
        <translation>prawy górny róg</translation>
    </message>
    <message>
        <source>bottom left</source>
        <translation>lewy dolny róg</translation>
    </message>
    <message>
        <source>bottom right</source>
        <translation>prawy dolny róg</translation>
    </message>
    <message>
        <source>a line shown leaves the avatar no gap between its words: it stands above the line, at its centre</source>
        <translation>widoczna linia nie zostawia awatarowi odstępu między słowami: stoi on nad linią, na jej środku</translation>
    </message>
    <message>
        <source>the picture could not be traced: out of memory</source>
        <translation>nie udało się obrysować obrazka: zabrakło pamięci</translation>
    </message>
    <message>
        <source>the traced overlay carries no picture</source>
        <translation>obrysowana nakładka nie niesie obrazka</translation>
    </message>
    <message>
        <source>the overlay&apos;s picture line is damaged</source>
        <translation>wiersz z obrazkiem nakładki jest uszkodzony</translation>
    </message>
    <message>
        <source>the overlay&apos;s picture cannot be read: %1</source>
        <translation>nie można odczytać obrazka nakładki: %1</translation>
    </message>
    <message>
        <source>the overlay&apos;s picture is not the one its events draw</source>
        <translation>obrazek nakładki nie jest tym, który rysują jej zdarzenia</translation>
    </message>
    <message>
        <source>smooth shapes keep %1% of the picture&apos;s pixels within 8 levels and cost a player about %2 lines of dialogue a frame; the exact overlay about %3</source>
        <translation>gładkie kształty zachowują %1% pikseli obrazka z dokładnością do 8 poziomów i kosztują odtwarzacz około %2 wiersza dialogu na klatkę; dokładna nakładka około %3</translation>
    </message>
    <message>
        <source>the picture has too many colours or areas for smooth shapes: the exact overlay draws it better</source>
        <translation>obrazek ma za dużo kolorów lub obszarów na gładkie kształty: dokładna nakładka narysuje go lepiej</translation>
    </message>
    <message>
        <source>smooth shapes</source>
        <translation>gładkie kształty</translation>
    </message>
    <message>
        <source>exact pixels</source>
        <translation>dokładne piksele</translation>
    </message>
    <message>
        <source>keeps its overlay in %1</source>
        <translation>zachowuje nakładkę jako %1</translation>
    </message>
    <message>
        <source>overlay in %1 now drawn in %2</source>
        <translation>nakładka jako %1 będzie rysowana jako %2</translation>
    </message>
</context>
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
    <message>
        <source>The picture is too large to show (%1 x %2 pixels)</source>
        <translation>Obrazek jest za duży, by go pokazać (%1 x %2 pikseli)</translation>
    </message>
</context>
<context>
    <name>TConfirmation</name>
    <message>
        <source>&amp;Keep each file as it was, as FILE~</source>
        <translation>&amp;Zachowaj każdy plik w dotychczasowej postaci jako PLIK~</translation>
    </message>
    <message>
        <source>Films</source>
        <translation>Filmy</translation>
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
        <source>&amp;Append to subtitle file...</source>
        <translation>&amp;Dopisz do pliku napisów...</translation>
    </message>
    <message>
        <source>Add the avatar lines to the subtitle files?</source>
        <translation>Dodać linie awatara do plików napisów?</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>Wszystkie obrazki (%1)</translation>
    </message>
    <message>
        <source>%1 is too large to show (%2 x %3 pixels)</source>
        <translation>%1 jest za duży, by go pokazać (%2 x %3 pikseli)</translation>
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
        <source>&amp;Make the lines anew</source>
        <translation>&amp;Utwórz linie na nowo</translation>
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
        <source>Subtitle files (%1)</source>
        <translation>Pliki napisów (%1)</translation>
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
        <source>&amp;zanik</source>
        <translation>&amp;zanik</translation>
    </message>
    <message>
        <source>Gdzie stoi nakładka: obok linii albo w rogu obrazu</source>
        <translation>Gdzie stoi nakładka: obok linii albo w rogu obrazu</translation>
    </message>
    <message>
        <source>Miejsce nakładki</source>
        <translation>Miejsce nakładki</translation>
    </message>
    <message>
        <source>Logo jako gładkie kształty: ostre w każdym rozmiarze i tanie w odtwarzaniu, ale tylko w przybliżeniu; sam obrazek zostaje w skrypcie</source>
        <translation>Logo jako gładkie kształty: ostre w każdym rozmiarze i tanie w odtwarzaniu, ale tylko w przybliżeniu; sam obrazek zostaje w skrypcie</translation>
    </message>
    <message>
        <source>Przenikanie nakładki: milisekundy pojawiania się i znikania, np. 500,500</source>
        <translation>Przenikanie nakładki: milisekundy pojawiania się i znikania, np. 500,500</translation>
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
        <source>the frame-based lines</source>
        <translation>linie klatkowe</translation>
    </message>
    <message>
        <source>the time-based lines</source>
        <translation>linie czasowe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Reading the films...</source>
        <translation>Czytam filmy...</translation>
    </message>
    <message>
        <source>Writing the films...</source>
        <translation>Zapisuję filmy...</translation>
    </message>
    <message>
        <source>Reading the film...</source>
        <translation>Czytam film...</translation>
    </message>
    <message>
        <source>Making the lines...</source>
        <translation>Tworzę linie...</translation>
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
        <source>Prepare the avatar: %1</source>
        <translation>Przygotuj awatara: %1</translation>
    </message>
</context>
</TS>
