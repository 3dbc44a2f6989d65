// The page around the game: it checks what the browser must give (WebGL 2), takes the one writer's
// place among the open tabs, keeps the data folder's files (event logs, purchases) in IndexedDB, and
// then starts kerf.js. The preferences themselves are the game's, in localStorage.
'use strict';

const kerfPage = {
  // When the page began to load, the first level's picture and what went wrong, for the tests.
  firstPictureMs: null,
  stopped: null,
  framesDone: null,
};

function showNotice(title, text) {
  const notice = document.getElementById('notice');
  notice.querySelector('h1').textContent = title;
  notice.querySelector('p').textContent = text;
  notice.style.display = 'flex';
  document.getElementById('canvas').style.display = 'none';
  kerfPage.stopped = title;
}

function hasWebGl2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    return false;
  }
}

// Only one tab writes the saves, as only one desktop game writes a data folder. The lock is held for
// as long as the tab is open. A browser without the Web Locks API plays without the check.
function takeWritersPlace() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request('kerf-saves', { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => resolve(true));
  });
}

// The data folder lives in IndexedDB; it is read before the game starts and written back a moment
// after the game says its files changed, and when the tab is hidden or closed.
function mountDataFolder(Module) {
  const FS = Module.FS;
  FS.mkdir('/kerf');
  try {
    FS.mount(FS.filesystems.IDBFS, {}, "/kerf");
  } catch (e) {
    return; // no IndexedDB: the files live as long as the page
  }
  Module.addRunDependency('kerf-data-folder');
  FS.syncfs(true, () => Module.removeRunDependency('kerf-data-folder'));
  let syncing = false;
  let again = false;
  const keep = () => {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, () => {
      syncing = false;
      if (again) { again = false; keep(); }
    });
  };
  Module.onFilesChanged = keep;
  document.addEventListener('visibilitychange', () => { if (document.hidden) keep(); });
  window.addEventListener('pagehide', keep);
}

function startGame() {
  // ?frames=N: N frames of a fixed 1/60 s, then the picture stays (the desktop's --frames).
  const frames = new URLSearchParams(location.search).get('frames');
  window.Module = {
    arguments: frames !== null && /^[0-9]+$/.test(frames) ? ['--frames', frames] : [],
    canvas: document.getElementById('canvas'),
    preRun: [function () { mountDataFolder(window.Module); }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onFirstPicture: (ms) => { kerfPage.firstPictureMs = ms; },
    onFramesDone: (frame) => { kerfPage.framesDone = frame; },
    onCannotPlay: (why) => showNotice('Kerf cannot start', why),
  };
  const script = document.createElement('script');
  script.src = 'kerf.js';
  script.onerror = () => showNotice('Kerf cannot start', 'The game\'s program could not be loaded.');
  document.body.appendChild(script);
}

if (!hasWebGl2()) {
  showNotice('Kerf needs WebGL 2',
    'This browser does not give the page WebGL 2, which Kerf draws with. Current browsers on ' +
    'computers and phones have it; it may be switched off in the browser\'s settings, or blocked ' +
    'for this graphics card.');
} else {
  takeWritersPlace().then((writer) => {
    if (writer) startGame();
    else showNotice('Kerf is already open',
      'Kerf is already open in another tab of this browser, which keeps your progress. Go on playing ' +
      'there; this tab closes its game so that the two do not overwrite each other\'s saves.');
  });
}
