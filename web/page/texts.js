'use strict';
// The page's words: its own texts in both languages, the window's
// translations of the core's messages, the language chosen, and the status
// and lists that say them again when it changes.

const kTexts = {
  pl: {
    language: 'Język:', pictureHeading: 'Logo/Avatar', picture: 'Obraz', position: 'Położenie',
    frames: 'Klatki', time: 'Czas', preview: 'Podgląd', linesHeading: 'Linie napisów',
    frameLines: 'Linie klatkowe', timeLines: 'Linie czasowe', copy: 'Kopiuj',
    copyFrame: 'Kopiuj linie klatkowe', copyTime: 'Kopiuj linie czasowe', filmsHeading: 'Dopisz do filmów',
    films: 'Filmy', saveInPlace: 'Wybierz filmy do zapisania na miejscu…',
    overlayFrom: 'Nakładka od', overlayTo: 'Nakładka do', overlayHeight: 'Wysokość nakładki',
    overlayFade: 'Zanik (ms pojawiania się, znikania)', overlayCorner: 'Miejsce nakładki',
    preparation: 'Przygotowanie avatara', height: 'Wysokość', fit: 'Dopasuj do odtwarzaczy', colours: 'Kolory',
    dithering: 'Rozpraszanie', keyColour: 'Kolor przezroczysty', useAvatar: 'Użyj tego avatara',
    preparedPreview: 'Podgląd avatara',
    readout: '%1 x %2 pikseli, %3 kolorów, archiwum %4 bajtów, najdłuższa linia %5 znaków (odtwarzacz zachowa %6)',
    tooLargeFile: '%1: zbyt duży plik (%2 bajtów; strona czyta najwyżej %3)',
    question: 'Dopisać linie avatara do plików napisów?', append: 'Dopisz', cancel: 'Anuluj',
    cancelled: 'Nic nie dopisano.',
    tooLongToShow: 'Linie mają %1 bajtów w %2 liniach: za dużo, by je tu pokazać. Przycisk Kopiuj kopiuje je całe, a filmy dostają je całe.',
    notCopied: 'Przeglądarka nie pozwala kopiować tych linii.',
    copied: 'Skopiowano.', makingLines: 'Tworzę linie…',
    coreStopped: 'Rdzeń strony przestał działać; ta praca nie została wykonana.',
    coreRestarted: 'Rdzeń strony przestał działać (przeglądarka mogła go zamknąć, by zwolnić pamięć) i został uruchomiony ponownie; avatar i pola są takie jak były.',
    coreRestartedLost: 'Rdzeń strony przestał działać (przeglądarka mogła go zamknąć, by zwolnić pamięć) i został uruchomiony ponownie: wczytany obraz przepadł, wrócił wbudowany avatar.',
    cancelWork: 'Przerwij', working: 'Pracuję…', reading: 'Czytam %1 (%2 z %3)…', asking: 'Czekam na odpowiedź…', ready: 'Gotowe.', loaded: 'Wczytano: %1',
    download: 'Pobierz',
    saved: 'zapisano na miejscu', notSaved: 'nie zapisano na miejscu (%1)',
  },
  en: {
    language: 'Language:', pictureHeading: 'Logo/Avatar', picture: 'Picture', position: 'Position',
    frames: 'Frames', time: 'Time', preview: 'Preview', linesHeading: 'Subtitle lines',
    frameLines: 'Frame-based lines', timeLines: 'Time-based lines', copy: 'Copy',
    copyFrame: 'Copy the frame-based lines', copyTime: 'Copy the time-based lines', filmsHeading: 'Append to films',
    films: 'Films', saveInPlace: 'Choose films to save in place…',
    overlayFrom: 'Overlay from', overlayTo: 'Overlay to', overlayHeight: 'Overlay height',
    overlayFade: 'Fade (ms in, out)', overlayCorner: 'Overlay stands',
    preparation: 'Preparing the avatar', height: 'Height', fit: 'Fit for players', colours: 'Colours',
    dithering: 'Dithering', keyColour: 'Key colour', useAvatar: 'Use this avatar',
    preparedPreview: 'Avatar preview',
    readout: '%1 x %2 pixels, %3 colours, archive %4 bytes, longest line %5 characters (a player keeps %6)',
    tooLargeFile: '%1: too large a file (%2 bytes; the page reads at most %3)',
    question: 'Add the avatar lines to the subtitle files?', append: 'Append', cancel: 'Cancel',
    cancelled: 'Nothing was appended.',
    tooLongToShow: 'The lines come to %1 bytes in %2 lines: too many to show here. Copy copies them all, and films get them whole.',
    notCopied: 'The browser does not let the page copy these lines.',
    copied: 'Copied.', makingLines: 'Making the lines…',
    coreStopped: 'The page\'s core stopped; this work was not done.',
    coreRestarted: 'The page\'s core stopped (the browser may have ended it to free memory) and was started again; the avatar and the fields are as they were.',
    coreRestartedLost: 'The page\'s core stopped (the browser may have ended it to free memory) and was started again: the picture loaded is lost, and the built-in avatar is back.',
    cancelWork: 'Stop', working: 'Working…', reading: 'Reading %1 (%2 of %3)…', asking: 'Waiting for your answer…', ready: 'Ready.', loaded: 'Loaded: %1',
    download: 'Download',
    saved: 'saved in place', notSaved: 'not saved in place (%1)',
  },
};

export const $ = (id) => document.getElementById(id);
// What the core says the page keeps to (put into the page when it was
// built): the limit of a file read, the banner's size and font, the
// languages it speaks.
export const kRules = JSON.parse($('rules').textContent);

// The core's rule (ChosenLanguage, text/Languages.h), which the page needs
// before its core has started: the first of the browser's languages that
// the core speaks; else the first it lists (Polish, the designed one).
// Tested against the core's.
export function ChosenLanguage(languages) {
  for (const language of languages) {
    // A tag's first part, as the window reads LANG's: "en-GB", "en_GB.UTF-8".
    const code = language.toLowerCase().split(/[-_.@]/)[0];
    if (kRules.languages.includes(code)) return code;
  }
  return kRules.languages[0];
}

let language = ChosenLanguage(navigator.languages || [navigator.language || '']);
export const Language = () => language;
export function SetLanguage(code) { language = code; }
const Put = (pattern, values) => pattern.replace(/%([1-9])/g, (_, n) => values[n - 1] ?? '');
export const Say = (key, ...values) => Put(kTexts[language][key], values);

// The window's translations of the core's messages and the banner's texts,
// put into the page when it was built.
const kShared = JSON.parse($('texts').textContent);
export const Translated = (context, source) => kShared[language][context]?.[source] || source;

// A message of the core's ({pattern, values}, or a plain value) in the
// page's language; one pass, so that a value is never read as a place.
export function Word(text) {
  if (typeof text !== 'object') return String(text);
  return Put(Translated('Core', text.pattern), text.values.map(Word));
}

// The status, said again in the other language when the language changes:
// say gives its words (a text is taken as it is).
let statusSay = () => '';
export function Status(say) {
  statusSay = typeof say === 'function' ? say : () => say;
  $('status').textContent = statusSay();
}
export const SayStatusAgain = () => { $('status').textContent = statusSay(); };

// An item of a list that says something, said again when the language changes.
export function Item(say) {
  const item = document.createElement('li');
  item.append(document.createElement('span'));
  item.say = say;
  item.firstChild.textContent = say();
  return item;
}
