// The one protocol between the page and the core in its worker, which
// web/TresslingWeb.cpp answers: every operation, the fields of its one
// request (each required), what it answers, whether it tells its progress
// on the way ([part, done, total]), and which byte arrays of its answer are
// moved to the page rather than copied. The worker answers no other
// operation, and the page's calls are made from this table (core.js).
//
// A file is given as a File (its bytes are what the core gets). The core's
// words are {pattern, values} (see Word in texts.js). A call that fails
// answers {error: words}, and the page's call rejects with a TCoreError
// holding them; one the core never finishes rejects with a TCoreStopped.
export const kOperations = {
  // The fields as typed (position as a code) -> {frames, time, overlay,
  // height, fade}, each the words of its note or null. The session takes
  // them, each changed one as the user's choice.
  takeValues: { fields: ['position', 'frames', 'time', 'from', 'to', 'height', 'fade', 'corner', 'shapes'] },
  // A BMP, ICO, WMF or EMF picture, or a film's avatar -> {values: the
  // session's (position, frames, time, from, to, height, fade, corner,
  // shapes), empty}.
  loadPicture: { fields: ['name', 'bytes'] },
  // A picture file the core's readers decode, held for prepare -> null.
  holdSource: { fields: ['name', 'bytes'] },
  // The avatar of the picture held (fit: 0, or the longest line allowed),
  // made and, with take, held as the avatar -> {width, height, colours,
  // archive, longest, chosen, drawn}, or {badHeight: words} or {badKey:
  // words} for a height or a key colour the rules refuse.
  prepare: { fields: ['height', 'fit', 'colours', 'dither', 'key', 'take'], moves: ['drawn.rgba'] },
  // Both blocks for the avatar and the values held -> {frame, time (each
  // its lines as UTF-8 bytes), longLines (words, or null)}.
  blocks: { fields: [], moves: ['frame', 'time'] },
  // The avatar held as a banner of that many rows draws it -> {width,
  // height, top, rgba}.
  avatar: { fields: ['rows'], moves: ['rgba'] },
  // A film, planned as tressling-cli append plans it -> {bytes (the film
  // as it would be written), planned, outcome (words)}.
  appendTo: { fields: ['name', 'bytes'], progress: true, moves: ['bytes'] },
  // The banner's size, each position's sample text's width (by position
  // code) and the avatar's size -> {code: {textLeft, textTop, avatarTop,
  // avatarLefts}}: where the banner puts its text and the avatar's copies.
  bannerLayouts: { fields: ['width', 'height', 'textWidths', 'avatarWidth', 'avatarHeight'] },
  // Files chosen or dropped together -> {picture (an index, or -1), films
  // (indexes), notTaken (words)}.
  sortFiles: { fields: ['names'] },
  // The films of a drop once its picture was loaded (taken) or not ->
  // {films (indexes of those appended), notTaken (words)}: none of a
  // picture not taken or of an empty one.
  dropFilms: { fields: ['names', 'taken'] },
  // -> 'film', 'avatar' (loaded as it is, a name of no picture format
  // refused so) or 'other' (prepared), as the window takes it.
  nameKind: { fields: ['name'] },
};

// What the core's module offers besides, which the page never calls
// through its worker: read when the page is built (web/assemble.mjs),
// by the worker itself, by the core's own file code, or by the tests.
export const kNotCalled = ['positions', 'pageRules', 'fileRoom', 'chosenLanguage', 'warmUp'];
