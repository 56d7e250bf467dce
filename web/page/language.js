// The page's texts in the language chosen: the words of strings.js with their values put in,
// counts in that language's digits, and every run of the other direction isolated in a <bdi>,
// so that bidi keeps a Latin name, an extension or the template's marker in its own order
// inside Persian text, and a Persian path in its own inside English.
'use strict';

var ParsettaLanguage = (() => {
  const Digits = { en: '0123456789', fa: '۰۱۲۳۴۵۶۷۸۹' };
  let language = 'en';

  function isolated(content, direction) {
    const bdi = document.createElement('bdi');
    if (direction) {
      bdi.dir = direction;
    }
    bdi.textContent = content;
    return bdi;
  }

  // The nodes of `words`: "[[...]]" is a left-to-right run (a name, an extension, the marker);
  // "{name}" takes values[name], a number in the language's digits, anything else isolated
  // with the direction of its own first letter.
  function nodesOf(words, values) {
    return words.split(/(\[\[.*?\]\]|\{\w+\})/).filter((piece) => piece !== '').map((piece) => {
      if (piece.startsWith('[[')) {
        return isolated(piece.slice(2, -2), 'ltr');
      }
      const name = /^\{(\w+)\}$/.exec(piece)?.[1];
      if (name === undefined) {
        return document.createTextNode(piece);
      }
      const value = values[name];
      return typeof value === 'number'
        ? document.createTextNode(String(value).replace(/[0-9]/g, (digit) => Digits[language][digit]))
        : isolated(String(value));
    });
  }

  const wordsOf = (key) => ParsettaStrings[language][key] ?? ParsettaStrings.en[key];

  // The nodes of the text `key`; a key missing in the language falls back to English.
  function text(key, values = {}) {
    return nodesOf(wordsOf(key), values);
  }

  // The text `key` as characters alone, for a title: a run of the other direction is isolated
  // between LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE.
  const plainText = (key) => wordsOf(key).replace(/\[\[(.*?)\]\]/g, '\u2066$1\u2069');

  // The nodes of an engine's status line: its translation where the language has one, and
  // always the status itself, exactly as the engine gives it (left to right, in English), so
  // that it can be searched for and reported.
  function status(line) {
    const english = isolated(line, 'ltr');
    english.className = 'status';
    english.lang = 'en';
    const translation = language === 'en' ? undefined : ParsettaStrings[language].statuses?.[line];
    if (translation === undefined) {
      return [english];
    }
    const translated = document.createElement('span');
    translated.className = 'translation';
    translated.append(...nodesOf(translation, {}));
    return [translated, ' ', english];
  }

  // The language that the visitor chose before, or else the browser's.
  function preferred() {
    try {
      const saved = localStorage.getItem('parsetta-language');
      if (saved in ParsettaStrings) {
        return saved;
      }
    } catch {
      // No storage for this page (a private window, or file:// in some browsers).
    }
    const wanted = navigator.languages?.length ? navigator.languages : [navigator.language];
    return wanted.some((tag) => /^fa\b/i.test(tag || '')) ? 'fa' : 'en';
  }

  // Shows the page's own texts (the elements marked data-i18n, the titles marked
  // data-i18n-title, the page's title) in `chosen`.
  function use(chosen) {
    language = chosen;
    document.documentElement.lang = chosen;
    document.documentElement.dir = chosen === 'fa' ? 'rtl' : 'ltr';
    document.title = plainText('pageTitle');
    for (const element of document.querySelectorAll('[data-i18n]')) {
      element.replaceChildren(...text(element.dataset.i18n));
    }
    for (const element of document.querySelectorAll('[data-i18n-title]')) {
      element.title = plainText(element.dataset.i18nTitle);
    }
  }

  return { text, status, preferred, use };
})();
