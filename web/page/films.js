// Films: appended to after one confirmation, with progress and a way to
// stop; the results offered for download, or saved in place.
import { Core, TCoreStopped, WordsOf } from './core.js';
import { TakeValues } from './page.js';
import { LoadPicture } from './pictures.js';
import { $, Item, kRules, Say, Status, Word } from './texts.js';

// The progress bar of long work on films: which of how many, and how far
// the core is with it (part 0 reading it, part 1 writing it).
const progress = { film: 0, films: 1 };
export function Progress(part, done, total) {
  const bar = $('progress');
  bar.hidden = false;
  bar.value = (progress.film + (part + (total > 0 ? done / total : 1)) / 2) / progress.films;
}
function ShowWork(film, films, name) {
  Object.assign(progress, { film, films });
  Status(() => Say('reading', name, film + 1, films));
  $('progress').value = film / films;
  $('progress').hidden = false;
  $('cancel-work').hidden = false;
}
export function EndWork() {
  $('progress').hidden = true;
  $('cancel-work').hidden = true;
}

// Why a file is not read: it is more than the core's limit (a picture's, as
// on the desktop; a film shares the tab's memory with the page's copies of
// it); or nothing.
export function TooLarge(file) {
  const limit = kRules.maxFileBytes;
  return file.size > limit ? Say('tooLargeFile', file.name, file.size, limit) : null;
}

// What a film will get, or why not, as the confirmation says it: its words.
const Planned = (result) => () => (result.tooLarge ? TooLarge(result.tooLarge) : Word(result.error ?? result.planned));

// Asks once, listing each film; true when the user appends.
function Confirmed(lines) {
  const dialog = $('confirm');
  const list = $('confirm-list');
  list.replaceChildren(...lines.map(Item));
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'append'), { once: true });
    dialog.returnValue = '';
    dialog.showModal();
  });
}

// Saves a film in place: what to say of it, in the page's language.
async function SaveInPlace(handle, bytes) {
  try {
    if (handle.requestPermission && await handle.requestPermission({ mode: 'readwrite' }) !== 'granted') {
      return () => Say('notSaved', 'permission');
    }
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
    return () => Say('saved');
  } catch (error) {
    return () => Say('notSaved', error.message || String(error));
  }
}

// Set by Stop: the work on films ends at once, whatever the core was doing.
let workStopped = false;
export function StopWork() {
  workStopped = true;
  Core.cancel();
}

// Films of one name (from two folders, dropped together) are told apart by
// their order among those of the name: "film.txt (2)" where they are
// named, "film (2).txt" as a download.
function Named(films) {
  const count = new Map(), seen = new Map();
  for (const { file } of films) count.set(file.name, (count.get(file.name) ?? 0) + 1);
  return films.map((film) => {
    const { name } = film.file;
    if (count.get(name) === 1) return { ...film, name, download: name };
    const number = (seen.get(name) ?? 0) + 1;
    seen.set(name, number);
    const dot = name.lastIndexOf('.');
    const download = dot > 0 ? `${name.slice(0, dot)} (${number})${name.slice(dot)}` : `${name} (${number})`;
    return { ...film, name: `${name} (${number})`, download };
  });
}

// Appends to each film (a File, with the handle it came from where the
// browser gave one) after one confirmation; each result is offered as a
// download, and saved in place where there is a handle.
export async function AppendToFilms(chosen, notTaken = []) {
  workStopped = false;
  const list = $('results');
  list.replaceChildren();
  const said = await TakeValues();
  if (said.height) return Status(() => Word(said.height));
  const films = Named(chosen);
  const results = [];
  for (const [index, { file, handle, name, download }] of films.entries()) {
    ShowWork(index, films.length, name);
    let result = { tooLarge: file }, stopped = false;
    if (!TooLarge(file)) {
      try {
        result = await Core.appendTo({ name, bytes: file });
      } catch (error) {
        stopped = error instanceof TCoreStopped && error.cancelled;
        result = { error: WordsOf(error) };
      }
    }
    if (stopped || workStopped) {
      EndWork();
      return Status(() => Say('cancelled'));
    }
    results.push({ file, handle, download, result });
  }
  EndWork();
  const others = notTaken.map((words) => () => Word(words));
  const refused = ({ result }) => result.error || result.tooLarge;
  if (results.every(refused)) {
    list.replaceChildren(...[...results.map(({ result }) => Planned(result)), ...others].map(Item));
    Status(() => Say('ready'));
    return;
  }
  Status(() => Say('asking'));
  if (!await Confirmed([...results.map(({ result }) => Planned(result)), ...others])) {
    Status(() => Say('cancelled'));
    return;
  }
  for (const { handle, download, result } of results) {
    if (refused({ result })) {
      list.append(Item(Planned(result)));
      continue;
    }
    const saved = handle ? await SaveInPlace(handle, result.bytes) : null;
    const item = Item(() => Word(result.outcome) + (saved ? `; ${saved()}` : ''));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([result.bytes], { type: 'application/octet-stream' }));
    link.download = download;
    link.dataset.text = 'download';
    link.textContent = Say('download');
    item.append(link);
    list.append(item);
  }
  for (const say of others) list.append(Item(say));
  Status(() => Say('ready'));
}

export async function FilmsWithHandles(handles) {
  return Promise.all(handles.map(async (handle) => ({ file: await handle.getFile(), handle })));
}

// The files of one drop, sorted as the window sorts them.
export async function TakeDropped(files, dropped) {
  // Sorted as the window sorts a drop: one picture, the films, and what is not taken.
  let films, notTaken;
  try {
    const sort = await Core.sortFiles({ names: files.map((file) => file.name) });
    films = sort.films.map((index) => dropped[index]);
    notTaken = sort.notTaken;
    if (sort.picture >= 0) {
      // A picture the avatar maker takes waits for the user: not taken yet.
      const taken = await LoadPicture(dropped[sort.picture].file);
      const kept = await Core.dropFilms({ names: films.map(({ file }) => file.name), taken });
      films = kept.films.map((index) => films[index]);
      notTaken = [...notTaken, ...kept.notTaken];
    }
  } catch (error) {
    return Status(() => Word(WordsOf(error)));
  }
  if (films.length) return AppendToFilms(films, notTaken);
  if (notTaken.length) {
    $('results').replaceChildren(...notTaken.map((words) => Item(() => Word(words))));
  }
}
