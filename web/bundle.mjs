// Bundles the page's parts, ES modules, into one classic script, as the page
// must be one file: each part imports by name what it uses of the others
// (import { A, B } from './part.js';) and marks what it gives (export before
// a top-level function, const, let or class). The parts go into one scope,
// in the order given, their imports and export marks taken out: a bundler's
// scope hoisting, which needs every top-level name to be one part's alone.
//
// Refused, naming the part and the name: a name imported that its part
// does not export, a part outside the bundle and those before it, an
// import never used, an import assigned to, a top-level name declared by
// two parts, and a part that uses another's top-level name without
// importing it (a hidden global).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const kImport = /^import \{([^}]*)\} from '\.\/([\w-]+\.js)';\n/gm;
const kDeclared = /^(export )?(?:async )?(?:function\*? |(?:const|let|class) )([\w$]+)/gm;

// The text with its comments and the text of its strings taken out, so
// that only code is searched for names; what a template literal holds in
// ${} is code.
function CodeOf(text) {
  let code = '';
  for (let at = 0; at < text.length;) {
    const c = text[at];
    if (c === '`') {
      code += '`';
      for (++at; at < text.length && text[at] !== '`';) {
        if (text[at] === '\\') {
          at += 2;
        } else if (text[at] === '$' && text[at + 1] === '{') {
          let depth = 1, end = at + 2;
          for (; end < text.length && depth > 0; ++end) depth += text[end] === '{' ? 1 : text[end] === '}' ? -1 : 0;
          code += ` ${CodeOf(text.slice(at + 2, end - 1))} `;
          at = end;
        } else {
          ++at;
        }
      }
      code += '`';
      ++at;
    } else if (c === '/' && text[at + 1] === '/') {
      at = text.indexOf('\n', at);
      if (at < 0) break;
    } else if (c === '/' && text[at + 1] === '*') {
      at = text.indexOf('*/', at + 2) + 2;
      if (at < 2) break;
    } else if (c === "'" || c === '"') {
      let end = at + 1;
      while (end < text.length && text[end] !== c && text[end] !== '\n') end += text[end] === '\\' ? 2 : 1;
      code += c + c;
      at = end + 1;
    } else {
      code += c;
      ++at;
    }
  }
  return code;
}

// Whether the part binds name itself somewhere (a local, a parameter), so
// that its uses of the name may be its own: they are not counted as another
// part's then.
function BindsItself(code, name) {
  const n = name.replace(/\$/g, '\\$');
  return [
    `(?:const|let|var)\\s+(?:[{[][^=;]*?)?(?<![\\w$])${n}(?![\\w$])`,
    `function\\s*[\\w$]*\\s*\\([^)]*(?<![\\w$])${n}(?![\\w$])[^)]*\\)`,
    `\\(([^()]|\\([^()]*\\))*(?<![\\w$.])${n}(?![\\w$])([^()]|\\([^()]*\\))*\\)\\s*=>`,
    `(?<![\\w$.])${n}\\s*=>`,
    `catch\\s*\\(\\s*${n}\\s*\\)`,
  ].some((pattern) => new RegExp(pattern).test(code));
}

// A use of name: not a property (after a dot) nor an object's key (before a colon).
const Uses = (code, name) => new RegExp(`(?<![.\\w$])${name.replace(/\$/g, '\\$')}(?![\\w$]|\\s*:)`).test(code);
const Assigns = (code, name) =>
  new RegExp(`(?<![.\\w$])${name.replace(/\$/g, '\\$')}\\s*(?:[-+*/%&|^]?=(?!=)|\\+\\+|--)`).test(code);

// A part: its imports ({part: [names]}), its top-level names and which it
// exports, and its text without imports or export marks.
function Part(folder, name) {
  const source = readFileSync(join(folder, name), 'utf8');
  const imports = {};
  for (const [, names, from] of source.matchAll(kImport)) {
    imports[from] = [...(imports[from] ?? []), ...names.split(',').map((n) => n.trim()).filter(Boolean)];
  }
  const declared = [], exported = [];
  for (const [, marked, declaredName] of source.matchAll(kDeclared)) {
    declared.push(declaredName);
    if (marked) exported.push(declaredName);
  }
  const text = source.replace(kImport, '').replace(/^export /gm, '').replace(/^'use strict';\n/m, '');
  return { name, imports, declared, exported, text, code: CodeOf(text) };
}

// The bundle of the parts named, in that order, from folder: {text (one
// script, strict), exported ({name: part})}. before is what bundles the page
// runs first export (their exported), which these parts may import.
export function Bundle(folder, names, before = {}) {
  const parts = names.map((name) => Part(folder, name));
  const owner = { ...before };
  const refuse = (part, why) => { throw new Error(`web/page/${part.name}: ${why}`); };
  for (const part of parts) {
    for (const name of part.declared) {
      if (owner[name] && owner[name] !== part.name) refuse(part, `${name} is declared by ${owner[name]} too`);
      owner[name] = part.name;
    }
  }
  const exportedBy = Object.fromEntries(parts.map((part) => [part.name, part.exported]));
  for (const [name, from] of Object.entries(before)) (exportedBy[from] ??= []).push(name);
  for (const part of parts) {
    const imported = new Set();
    for (const [from, list] of Object.entries(part.imports)) {
      if (!exportedBy[from]) refuse(part, `imports from ${from}, which is not in the page's script or before it`);
      for (const name of list) {
        if (!exportedBy[from].includes(name)) refuse(part, `imports ${name}, which ${from} does not export`);
        if (!Uses(part.code, name)) refuse(part, `imports ${name} and never uses it`);
        if (Assigns(part.code, name)) refuse(part, `assigns ${name}, which it imports from ${from}`);
        imported.add(name);
      }
    }
    for (const [name, from] of Object.entries(owner)) {
      if (from === part.name || imported.has(name) || BindsItself(part.code, name)) continue;
      if (Uses(part.code, name)) refuse(part, `uses ${name} of ${from} without importing it`);
    }
  }
  const exported = {};
  for (const part of parts) for (const name of part.exported) exported[name] = part.name;
  return { text: `'use strict';\n${parts.map((part) => part.text).join('\n')}`, exported };
}
