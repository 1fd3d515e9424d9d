<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Core</name>
    <message>
        <source>the file is cut short</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>damaged data</source>
        <translation>damaged data</translation>
    </message>
    <message>
        <source>it holds no frame</source>
        <translation>it holds no frame</translation>
    </message>
    <message>
        <source>it has no colour table</source>
        <translation>it has no colour table</translation>
    </message>
    <message>
        <source>it uses a feature that is not read</source>
        <translation>it uses a feature that is not read</translation>
    </message>
    <message>
        <source>its samples cannot be read as 8-bit RGBA</source>
        <translation>its samples cannot be read as 8-bit RGBA</translation>
    </message>
    <message>
        <source>it has more than %1 scans</source>
        <translation>it has more than %1 scans</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>it has no pixels</translation>
    </message>
    <message>
        <source>not a PNG, JPEG, GIF, WebP or BMP file</source>
        <translation>not a PNG, JPEG, GIF, WebP or BMP file</translation>
    </message>
    <message>
        <source>%1 does not read as a picture (%2)</source>
        <translation>%1 does not read as a picture (%2)</translation>
    </message>
    <message>
        <source>%1 is the same file as %2; name each file once</source>
        <translation>%1 is the same file as %2; name each file once</translation>
    </message>
    <message>
        <source>%1 is too large a file for a picture (%2 bytes; at most %3 are read)</source>
        <translation>%1 is too large a file for a picture (%2 bytes; at most %3 are read)</translation>
    </message>
    <message>
        <source>%1 is too large a picture (%2 x %3 pixels; at most %4 pixels are read)</source>
        <translation>%1 is too large a picture (%2 x %3 pixels; at most %4 pixels are read)</translation>
    </message>
    <message>
        <source>%1: %2 bytes announced; at most %3 are read</source>
        <translation>%1: %2 bytes announced; at most %3 are read</translation>
    </message>
    <message>
        <source>%1: %2 bytes of compressed data announced, %3 present</source>
        <translation>%1: %2 bytes of compressed data announced, %3 present</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: data follows the end of the zlib stream</source>
        <translation>%1: data follows the end of the zlib stream</translation>
    </message>
    <message>
        <source>%1: inflates to %2 bytes, not %3</source>
        <translation>%1: inflates to %2 bytes, not %3</translation>
    </message>
    <message>
        <source>%1: inflates to more than %2 bytes</source>
        <translation>%1: inflates to more than %2 bytes</translation>
    </message>
    <message>
        <source>%1: inflates to more than %2 bytes, more than its contents can need</source>
        <translation>%1: inflates to more than %2 bytes, more than its contents can need</translation>
    </message>
    <message>
        <source>%1: lines %2-%3</source>
        <translation>%1: lines %2-%3</translation>
    </message>
    <message>
        <source>%1: no compressed data for %2 bytes</source>
        <translation>%1: no compressed data for %2 bytes</translation>
    </message>
    <message>
        <source>%1: the header is cut short</source>
        <translation>%1: the header is cut short</translation>
    </message>
    <message>
        <source>%1: the picture in the archive is not a BMP file (%2)</source>
        <translation>%1: the picture in the archive is not a BMP file (%2)</translation>
    </message>
    <message>
        <source>%1: the zlib stream is cut short</source>
        <translation>%1: the zlib stream is cut short</translation>
    </message>
    <message>
        <source>%1: the zlib stream is damaged (%2)</source>
        <translation>%1: the zlib stream is damaged (%2)</translation>
    </message>
    <message>
        <source>%1: zlib cannot start</source>
        <translation>%1: zlib cannot start</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a hexadecimal digit</source>
        <translation>&apos;%1&apos; is not a hexadecimal digit</translation>
    </message>
    <message>
        <source>Bitmap bit count is not supported (%1)</source>
        <translation>Bitmap bit count is not supported (%1)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (%1 with %2 bits per pixel)</source>
        <translation>Bitmap compression is not supported (%1 with %2 bits per pixel)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (Huffman 1D)</source>
        <translation>Bitmap compression is not supported (Huffman 1D)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (JPEG)</source>
        <translation>Bitmap compression is not supported (JPEG)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (PNG)</source>
        <translation>Bitmap compression is not supported (PNG)</translation>
    </message>
    <message>
        <source>Bitmap compression is not supported (RLE24)</source>
        <translation>Bitmap compression is not supported (RLE24)</translation>
    </message>
    <message>
        <source>Bitmap header size is not valid (%1)</source>
        <translation>Bitmap header size is not valid (%1)</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Bitmap image is not valid</translation>
    </message>
    <message>
        <source>Bitmap image is not valid: a run-length bitmap cannot be top-down</source>
        <translation>Bitmap image is not valid: a run-length bitmap cannot be top-down</translation>
    </message>
    <message>
        <source>Bitmap image is truncated</source>
        <translation>Bitmap image is truncated</translation>
    </message>
    <message>
        <source>Bitmap is too large (%1 x %2 pixels; at most %3)</source>
        <translation>Bitmap is too large (%1 x %2 pixels; at most %3)</translation>
    </message>
    <message>
        <source>Bitmap planes value is not valid (%1)</source>
        <translation>Bitmap planes value is not valid (%1)</translation>
    </message>
    <message>
        <source>Bitmap size is not valid (%1 x %2)</source>
        <translation>Bitmap size is not valid (%1 x %2)</translation>
    </message>
    <message>
        <source>Bitmap size is not valid</source>
        <translation>Bitmap size is not valid</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot read standard input. %1</source>
        <translation>Cannot read standard input. %1</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Compressed data too large for the archive (%1 bytes; at most 4294967295): &quot;%2&quot;</source>
        <translation>Compressed data too large for the archive (%1 bytes; at most 4294967295): &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Directory too long for the archive (%1 bytes; at most 255): &quot;%2&quot;</source>
        <translation>Directory too long for the archive (%1 bytes; at most 255): &quot;%2&quot;</translation>
    </message>
    <message>
        <source>File changed while it was read: &quot;%1&quot;</source>
        <translation>File changed while it was read: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>File name too long for the archive (%1 bytes; at most 255): &quot;%2&quot;</source>
        <translation>File name too long for the archive (%1 bytes; at most 255): &quot;%2&quot;</translation>
    </message>
    <message>
        <source>File too large for the archive (%1 bytes; at most 4294967295): &quot;%2&quot;</source>
        <translation>File too large for the archive (%1 bytes; at most 4294967295): &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>Icon image is not valid</translation>
    </message>
    <message>
        <source>It holds more than %1 bytes</source>
        <translation>It holds more than %1 bytes</translation>
    </message>
    <message>
        <source>Metafile is not valid</source>
        <translation>Metafile is not valid</translation>
    </message>
    <message>
        <source>Not a regular file (a FIFO)</source>
        <translation>Not a regular file (a FIFO)</translation>
    </message>
    <message>
        <source>Not a regular file (a device)</source>
        <translation>Not a regular file (a device)</translation>
    </message>
    <message>
        <source>Not a regular file (a folder)</source>
        <translation>Not a regular file (a folder)</translation>
    </message>
    <message>
        <source>Not a regular file (a socket)</source>
        <translation>Not a regular file (a socket)</translation>
    </message>
    <message>
        <source>Not a regular file (of another kind)</source>
        <translation>Not a regular file (of another kind)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Picture file is too large (%1 bytes)</source>
        <translation>Picture file is too large (%1 bytes)</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>The colour quantiser cannot start</source>
        <translation>The colour quantiser cannot start</translation>
    </message>
    <message>
        <source>The colour quantiser failed</source>
        <translation>The colour quantiser failed</translation>
    </message>
    <message>
        <source>The file is locked by another process</source>
        <translation>The file is locked by another process</translation>
    </message>
    <message>
        <source>The picture is empty</source>
        <translation>The picture is empty</translation>
    </message>
    <message>
        <source>The symbolic link leads to no file (%1)</source>
        <translation>The symbolic link leads to no file (%1)</translation>
    </message>
    <message>
        <source>UTF-16 subtitle files are not supported; save the file as UTF-8 or in an 8-bit code page</source>
        <translation>UTF-16 subtitle files are not supported; save the file as UTF-8 or in an 8-bit code page</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>Unknown picture file extension (.%1)</translation>
    </message>
    <message>
        <source>an event of style &quot;%1&quot; with fewer fields than its Format line</source>
        <translation>an event of style &quot;%1&quot; with fewer fields than its Format line</translation>
    </message>
    <message>
        <source>an event of style &quot;%1&quot; without the overlay&apos;s mark</source>
        <translation>an event of style &quot;%1&quot; without the overlay&apos;s mark</translation>
    </message>
    <message>
        <source>an odd number of hexadecimal digits</source>
        <translation>an odd number of hexadecimal digits</translation>
    </message>
    <message>
        <source>archive entry %1 (%2)</source>
        <translation>archive entry %1 (%2)</translation>
    </message>
    <message>
        <source>archive entry %1</source>
        <translation>archive entry %1</translation>
    </message>
    <message>
        <source>avatar line %1 where line %2 belongs (lines missing or out of order)</source>
        <translation>avatar line %1 where line %2 belongs (lines missing or out of order)</translation>
    </message>
    <message>
        <source>cannot tell the subtitle format: as many lines look frame-based as time-based</source>
        <translation>cannot tell the subtitle format: as many lines look frame-based as time-based</translation>
    </message>
    <message>
        <source>cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text</source>
        <translation>cannot tell the subtitle format: no line looks like {start}{end}text or hh:mm:ss:text</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>it is empty</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)</source>
        <translation>no avatar lines found (frames from {999990}{999990} or times from 23:59:50:)</translation>
    </message>
    <message>
        <source>no avatar overlay: no events of style &quot;%1&quot;</source>
        <translation>no avatar overlay: no events of style &quot;%1&quot;</translation>
    </message>
    <message>
        <source>no height makes lines of at most %1 characters of %2</source>
        <translation>no height makes lines of at most %1 characters of %2</translation>
    </message>
    <message>
        <source>not a subtitle file: its bytes are not text</source>
        <translation>not a subtitle file: its bytes are not text</translation>
    </message>
    <message>
        <source>not an ASS script: it does not begin with [Script Info]</source>
        <translation>not an ASS script: it does not begin with [Script Info]</translation>
    </message>
    <message>
        <source>read is not an supported operation.</source>
        <translation>read is not an supported operation.</translation>
    </message>
    <message>
        <source>reset is not an supported operation.</source>
        <translation>reset is not an supported operation.</translation>
    </message>
    <message>
        <source>seek is not an supported operation.</source>
        <translation>seek is not an supported operation.</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>the [Events] section has no Format line with Start, End, Style and, last, Text</source>
        <translation>the [Events] section has no Format line with Start, End, Style and, last, Text</translation>
    </message>
    <message>
        <source>the archive is empty</source>
        <translation>the archive is empty</translation>
    </message>
    <message>
        <source>the avatar lines are interrupted by other text</source>
        <translation>the avatar lines are interrupted by other text</translation>
    </message>
    <message>
        <source>the overlay costs a player about %1 lines of dialogue a frame</source>
        <translation>the overlay costs a player about %1 lines of dialogue a frame</translation>
    </message>
    <message>
        <source>the overlay costs a player about %1 lines of dialogue a frame; an avatar of 16 colours costs much less</source>
        <translation>the overlay costs a player about %1 lines of dialogue a frame; an avatar of 16 colours costs much less</translation>
    </message>
    <message>
        <source>%1 has a thousand backups already; none is replaced, so none is made</source>
        <translation>%1 has a thousand backups already; none is replaced, so none is made</translation>
    </message>
    <message>
        <source>the original kept as %1, since %2 holds an earlier backup</source>
        <translation>the original kept as %1, since %2 holds an earlier backup</translation>
    </message>
    <message>
        <source>the overlay&apos;s drawing is not made of rectangles within the picture</source>
        <translation>the overlay&apos;s drawing is not made of rectangles within the picture</translation>
    </message>
    <message>
        <source>the overlay&apos;s drawing is not made of rectangles</source>
        <translation>the overlay&apos;s drawing is not made of rectangles</translation>
    </message>
    <message>
        <source>the overlay&apos;s drawings paint far more than its picture</source>
        <translation>the overlay&apos;s drawings paint far more than its picture</translation>
    </message>
    <message>
        <source>the overlay&apos;s event has no colour</source>
        <translation>the overlay&apos;s event has no colour</translation>
    </message>
    <message>
        <source>the overlay&apos;s event has no override block</source>
        <translation>the overlay&apos;s event has no override block</translation>
    </message>
    <message>
        <source>the overlay&apos;s events describe different pictures</source>
        <translation>the overlay&apos;s events describe different pictures</translation>
    </message>
    <message>
        <source>the overlay&apos;s mark is damaged</source>
        <translation>the overlay&apos;s mark is damaged</translation>
    </message>
    <message>
        <source>the picture is %1 x %2 pixels; an overlay draws at most %3 x %3</source>
        <translation>the picture is %1 x %2 pixels; an overlay draws at most %3 x %3</translation>
    </message>
    <message>
        <source>the picture is empty: an overlay needs one with pixels</source>
        <translation>the picture is empty: an overlay needs one with pixels</translation>
    </message>
    <message>
        <source>the script has no [Events] section</source>
        <translation>the script has no [Events] section</translation>
    </message>
    <message>
        <source>the script&apos;s %1 is not a size: %2</source>
        <translation>the script&apos;s %1 is not a size: %2</translation>
    </message>
    <message>
        <source>the script&apos;s resolution is not a size</source>
        <translation>the script&apos;s resolution is not a size</translation>
    </message>
    <message>
        <source>the styles section has no Format line with a Name</source>
        <translation>the styles section has no Format line with a Name</translation>
    </message>
    <message>
        <source>write is not an supported operation.</source>
        <translation>write is not an supported operation.</translation>
    </message>
    <message>
        <source>zLib returned: unknown error (%1)</source>
        <translation>zLib returned: unknown error (%1)</translation>
    </message>
    <message>
        <source>zlib returned: ERRNO</source>
        <translation>zlib returned: ERRNO</translation>
    </message>
    <message>
        <source>zlib returned: Stream error</source>
        <translation>zlib returned: Stream error</translation>
    </message>
    <message>
        <source>zlib returned: buffer error</source>
        <translation>zlib returned: buffer error</translation>
    </message>
    <message>
        <source>zlib returned: data error</source>
        <translation>zlib returned: data error</translation>
    </message>
    <message>
        <source>zlib returned: memory error</source>
        <translation>zlib returned: memory error</translation>
    </message>
    <message>
        <source>zlib returned: version error</source>
        <translation>zlib returned: version error</translation>
    </message>
    <message>
        <source>The overlay ends before it starts</source>
        <translation>The overlay ends before it starts</translation>
    </message>
    <message>
        <source>The overlay&apos;s end is not a time such as 0:00:09.00</source>
        <translation>The overlay&apos;s end is not a time such as 0:00:09.00</translation>
    </message>
    <message>
        <source>The overlay&apos;s start is not a time such as 0:00:02.50</source>
        <translation>The overlay&apos;s start is not a time such as 0:00:02.50</translation>
    </message>
    <message>
        <source>%1 frame-based avatar lines added</source>
        <translation>%1 frame-based avatar lines added</translation>
    </message>
    <message>
        <source>%1 frame-based avatar lines replaced the %2 it had</source>
        <translation>%1 frame-based avatar lines replaced the %2 it had</translation>
    </message>
    <message>
        <source>%1 holds an earlier backup: a backup of the original would be kept as %2</source>
        <translation>%1 holds an earlier backup: a backup of the original would be kept as %2</translation>
    </message>
    <message>
        <source>%1 of its avatar lines are longer than %2 characters (the longest has %3); a common player cuts them there</source>
        <translation>%1 of its avatar lines are longer than %2 characters (the longest has %3); a common player cuts them there</translation>
    </message>
    <message>
        <source>%1 overlay events added</source>
        <translation>%1 overlay events added</translation>
    </message>
    <message>
        <source>%1 overlay events replaced the %2 it had</source>
        <translation>%1 overlay events replaced the %2 it had</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>%1 time-based avatar lines added</source>
        <translation>%1 time-based avatar lines added</translation>
    </message>
    <message>
        <source>%1 time-based avatar lines replaced the %2 it had</source>
        <translation>%1 time-based avatar lines replaced the %2 it had</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>%1, replacing the %2 it has</source>
        <translation>%1, replacing the %2 it has</translation>
    </message>
    <message>
        <source>%1: neither a picture nor a subtitle file</source>
        <translation>%1: neither a picture nor a subtitle file</translation>
    </message>
    <message>
        <source>not appended: the picture is empty, and films get no lines of nothing</source>
        <translation>not appended: the picture is empty, and films get no lines of nothing</translation>
    </message>
    <message>
        <source>%1 loads as an empty picture: its lines carry no picture, and no film is appended with it</source>
        <translation>%1 loads as an empty picture: its lines carry no picture, and no film is appended with it</translation>
    </message>
    <message>
        <source>changed since it was read: not appended; try again</source>
        <translation>changed since it was read: not appended; try again</translation>
    </message>
    <message>
        <source>%1 changed since it was read</source>
        <translation>%1 changed since it was read</translation>
    </message>
    <message>
        <source>changed since it was read</source>
        <translation>changed since it was read</translation>
    </message>
    <message>
        <source>%1: not appended: the picture dropped with it is empty</source>
        <translation>%1: not appended: the picture dropped with it is empty</translation>
    </message>
    <message>
        <source>%1: not appended: the picture dropped with it was not taken</source>
        <translation>%1: not appended: the picture dropped with it was not taken</translation>
    </message>
    <message>
        <source>%1: not loaded: one picture is taken at a time</source>
        <translation>%1: not loaded: one picture is taken at a time</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>ASS script, %1 overlay events to add</source>
        <translation>ASS script, %1 overlay events to add</translation>
    </message>
    <message>
        <source>frame-based (MicroDVD), %1 avatar lines to add</source>
        <translation>frame-based (MicroDVD), %1 avatar lines to add</translation>
    </message>
    <message>
        <source>its %1 other name(s) (hard links) keep the text it had</source>
        <translation>its %1 other name(s) (hard links) keep the text it had</translation>
    </message>
    <message>
        <source>its display frames %1 are not a frame range such as {733}{777}: players will not show the avatar</source>
        <translation>its display frames %1 are not a frame range such as {733}{777}: players will not show the avatar</translation>
    </message>
    <message>
        <source>its display time %1 is not a time such as 00:00:30: players will not show the avatar</source>
        <translation>its display time %1 is not a time such as 00:00:30: players will not show the avatar</translation>
    </message>
    <message>
        <source>not a frame range such as {733}{777}: the lines carry it as typed, and players will not show the avatar of frame-based films</source>
        <translation>not a frame range such as {733}{777}: the lines carry it as typed, and players will not show the avatar of frame-based films</translation>
    </message>
    <message>
        <source>not a time such as 00:00:30: the lines carry it as typed, and players will not show the avatar of time-based films</source>
        <translation>not a time such as 00:00:30: the lines carry it as typed, and players will not show the avatar of time-based films</translation>
    </message>
    <message>
        <source>the avatar is too large to stand beside the subtitles at its usual size; it is drawn at %1%</source>
        <translation>the avatar is too large to stand beside the subtitles at its usual size; it is drawn at %1%</translation>
    </message>
    <message>
        <source>the avatar&apos;s height is a whole number of pixels from %1 to %2, not %3</source>
        <translation>the avatar&apos;s height is a whole number of pixels from %1 to %2, not %3</translation>
    </message>
    <message>
        <source>the colours are 16 or 256, not %1</source>
        <translation>the colours are 16 or 256, not %1</translation>
    </message>
    <message>
        <source>the overlay is %1 KB of text; an avatar of 16 colours, or made without dithering, is smaller</source>
        <translation>the overlay is %1 KB of text; an avatar of 16 colours, or made without dithering, is smaller</translation>
    </message>
    <message>
        <source>the overlay&apos;s height is a whole number of script pixels from %1 to %2, or 0 or empty for the usual one, not %3</source>
        <translation>the overlay&apos;s height is a whole number of script pixels from %1 to %2, or 0 or empty for the usual one, not %3</translation>
    </message>
    <message>
        <source>time-based (TMPlayer), %1 avatar lines to add</source>
        <translation>time-based (TMPlayer), %1 avatar lines to add</translation>
    </message>
    <message>
        <source>a tenth of the script&apos;s height</source>
        <translation>a tenth of the script&apos;s height</translation>
    </message>
    <message>
        <source>%1 lines too long for players</source>
        <translation>%1 lines too long for players</translation>
    </message>
    <message>
        <source>%1: cancelled; it is left as it was</source>
        <translation>%1: cancelled; it is left as it was</translation>
    </message>
    <message>
        <source>cancelled: left as it was</source>
        <translation>cancelled: left as it was</translation>
    </message>
    <message>
        <source>not appended: cancelled</source>
        <translation>not appended: cancelled</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>not a colour: %1; give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks</source>
        <translation>not a colour: %1; give #RRGGBB or a colour name, or leave it empty for a colour the picture lacks</translation>
    </message>
    <message>
        <source>keeps its position %1</source>
        <translation>keeps its position %1</translation>
    </message>
    <message>
        <source>keeps its display frames %1</source>
        <translation>keeps its display frames %1</translation>
    </message>
    <message>
        <source>keeps its display time %1</source>
        <translation>keeps its display time %1</translation>
    </message>
    <message>
        <source>keeps its overlay interval %1</source>
        <translation>keeps its overlay interval %1</translation>
    </message>
    <message>
        <source>keeps its overlay height %1</source>
        <translation>keeps its overlay height %1</translation>
    </message>
    <message>
        <source>position %1 changed to %2</source>
        <translation>position %1 changed to %2</translation>
    </message>
    <message>
        <source>display frames %1 changed to %2</source>
        <translation>display frames %1 changed to %2</translation>
    </message>
    <message>
        <source>display time %1 changed to %2</source>
        <translation>display time %1 changed to %2</translation>
    </message>
    <message>
        <source>overlay interval %1 changed to %2</source>
        <translation>overlay interval %1 changed to %2</translation>
    </message>
    <message>
        <source>overlay height %1 changed to %2</source>
        <translation>overlay height %1 changed to %2</translation>
    </message>
    <message>
        <source>A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.</source>
        <translation>A common player keeps %1 characters of a frame-based line and %2 of a time-based one. A smaller picture gives shorter lines.</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>1 frame-based line is longer than %1 characters (the longest has %2); a common player cuts them there</source>
        <translation>1 frame-based line is longer than %1 characters (the longest has %2); a common player cuts them there</translation>
    </message>
    <message>
        <source>1 time-based line is longer than %1 characters (the longest has %2); a common player cuts them there</source>
        <translation>1 time-based line is longer than %1 characters (the longest has %2); a common player cuts them there</translation>
    </message>
    <message>
        <source>%1 frame-based lines are longer than %2 characters (the longest has %3); a common player cuts them there</source>
        <translation>%1 frame-based lines are longer than %2 characters (the longest has %3); a common player cuts them there</translation>
    </message>
    <message>
        <source>%1 time-based lines are longer than %2 characters (the longest has %3); a common player cuts them there</source>
        <translation>%1 time-based lines are longer than %2 characters (the longest has %3); a common player cuts them there</translation>
    </message>
    <message>
        <source>The overlay&apos;s fade is not milliseconds in and out such as 500,500 (each at most %1)</source>
        <translation>The overlay&apos;s fade is not milliseconds in and out such as 500,500 (each at most %1)</translation>
    </message>
    <message>
        <source>no fade</source>
        <translation>no fade</translation>
    </message>
    <message>
        <source>%1 ms in, %2 ms out</source>
        <translation>%1 ms in, %2 ms out</translation>
    </message>
    <message>
        <source>keeps its overlay fade, %1</source>
        <translation>keeps its overlay fade, %1</translation>
    </message>
    <message>
        <source>overlay fade, %1, changed to %2</source>
        <translation>overlay fade, %1, changed to %2</translation>
    </message>
    <message>
        <source>the overlay&apos;s fade is damaged</source>
        <translation>the overlay&apos;s fade is damaged</translation>
    </message>
    <message>
        <source>in the top-left corner</source>
        <translation>in the top-left corner</translation>
    </message>
    <message>
        <source>in the top-right corner</source>
        <translation>in the top-right corner</translation>
    </message>
    <message>
        <source>in the bottom-left corner</source>
        <translation>in the bottom-left corner</translation>
    </message>
    <message>
        <source>in the bottom-right corner</source>
        <translation>in the bottom-right corner</translation>
    </message>
    <message>
        <source>beside the line</source>
        <translation>beside the line</translation>
    </message>
    <message>
        <source>keeps its overlay %1</source>
        <translation>keeps its overlay %1</translation>
    </message>
    <message>
        <source>overlay %1 now stands %2</source>
        <translation>overlay %1 now stands %2</translation>
    </message>
    <message>
        <source>1 of its lines stands %1 while the overlay is shown there</source>
        <translation>1 of its lines stands %1 while the overlay is shown there</translation>
    </message>
    <message>
        <source>%1 of its lines stand %2 while the overlay is shown there</source>
        <translation>%1 of its lines stand %2 while the overlay is shown there</translation>
    </message>
    <message>
        <source>top left</source>
        <translation>top left</translation>
    </message>
    <message>
        <source>top right</source>
        <translation>top right</translation>
    </message>
    <message>
        <source>bottom left</source>
        <translation>bottom left</translation>
    </message>
    <message>
        <source>bottom right</source>
        <translation>bottom right</translation>
    </message>
    <message>
        <source>a line shown leaves the avatar no gap between its words: it stands above the line, at its centre</source>
        <translation>a line shown leaves the avatar no gap between its words: it stands above the line, at its centre</translation>
    </message>
    <message>
        <source>the picture could not be traced: out of memory</source>
        <translation>the picture could not be traced: out of memory</translation>
    </message>
    <message>
        <source>the traced overlay carries no picture</source>
        <translation>the traced overlay carries no picture</translation>
    </message>
    <message>
        <source>the overlay&apos;s picture line is damaged</source>
        <translation>the overlay&apos;s picture line is damaged</translation>
    </message>
    <message>
        <source>the overlay&apos;s picture cannot be read: %1</source>
        <translation>the overlay&apos;s picture cannot be read: %1</translation>
    </message>
    <message>
        <source>the overlay&apos;s picture is not the one its events draw</source>
        <translation>the overlay&apos;s picture is not the one its events draw</translation>
    </message>
    <message>
        <source>smooth shapes keep %1% of the picture&apos;s pixels within 8 levels and cost a player about %2 lines of dialogue a frame; the exact overlay about %3</source>
        <translation>smooth shapes keep %1% of the picture&apos;s pixels within 8 levels and cost a player about %2 lines of dialogue a frame; the exact overlay about %3</translation>
    </message>
    <message>
        <source>the picture has too many colours or areas for smooth shapes: the exact overlay draws it better</source>
        <translation>the picture has too many colours or areas for smooth shapes: the exact overlay draws it better</translation>
    </message>
    <message>
        <source>smooth shapes</source>
        <translation>smooth shapes</translation>
    </message>
    <message>
        <source>exact pixels</source>
        <translation>exact pixels</translation>
    </message>
    <message>
        <source>keeps its overlay in %1</source>
        <translation>keeps its overlay in %1</translation>
    </message>
    <message>
        <source>overlay in %1 now drawn in %2</source>
        <translation>overlay in %1 now drawn in %2</translation>
    </message>
</context>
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
    <message>
        <source>The picture is too large to show (%1 x %2 pixels)</source>
        <translation>The picture is too large to show (%1 x %2 pixels)</translation>
    </message>
</context>
<context>
    <name>TConfirmation</name>
    <message>
        <source>&amp;Keep each file as it was, as FILE~</source>
        <translation>&amp;Keep each file as it was, as FILE~</translation>
    </message>
    <message>
        <source>Films</source>
        <translation>Films</translation>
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
        <source>&amp;Append to subtitle file...</source>
        <translation>&amp;Append to subtitle file...</translation>
    </message>
    <message>
        <source>Add the avatar lines to the subtitle files?</source>
        <translation>Add the avatar lines to the subtitle files?</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>All pictures (%1)</translation>
    </message>
    <message>
        <source>%1 is too large to show (%2 x %3 pixels)</source>
        <translation>%1 is too large to show (%2 x %3 pixels)</translation>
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
        <source>&amp;Make the lines anew</source>
        <translation>&amp;Make the lines anew</translation>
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
        <source>Subtitle files (%1)</source>
        <translation>Subtitle files (%1)</translation>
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
        <source>&amp;zanik</source>
        <translation>fa&amp;de</translation>
    </message>
    <message>
        <source>Gdzie stoi nakładka: obok linii albo w rogu obrazu</source>
        <translation>Where the overlay stands: beside the line, or in a corner of the picture</translation>
    </message>
    <message>
        <source>Miejsce nakładki</source>
        <translation>Overlay place</translation>
    </message>
    <message>
        <source>Logo jako gładkie kształty: ostre w każdym rozmiarze i tanie w odtwarzaniu, ale tylko w przybliżeniu; sam obrazek zostaje w skrypcie</source>
        <translation>A logo as smooth shapes: sharp at any size and cheap to play, but only close to the picture; the picture itself stays in the script</translation>
    </message>
    <message>
        <source>Przenikanie nakładki: milisekundy pojawiania się i znikania, np. 500,500</source>
        <translation>The overlay's fade: milliseconds in and out, such as 500,500</translation>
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
        <source>the frame-based lines</source>
        <translation>the frame-based lines</translation>
    </message>
    <message>
        <source>the time-based lines</source>
        <translation>the time-based lines</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Reading the films...</source>
        <translation>Reading the films...</translation>
    </message>
    <message>
        <source>Writing the films...</source>
        <translation>Writing the films...</translation>
    </message>
    <message>
        <source>Reading the film...</source>
        <translation>Reading the film...</translation>
    </message>
    <message>
        <source>Making the lines...</source>
        <translation>Making the lines...</translation>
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
        <source>Prepare the avatar: %1</source>
        <translation>Prepare the avatar: %1</translation>
    </message>
</context>
</TS>
