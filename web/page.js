// The page around MERIGRAF's canvas. The program (merigraf.js, the page front end of
// src/frontend/web_page.cpp) decides what the picture shows, which PC key a key press is and when
// to beep; this script does what only the browser can: the canvas, the keyboard and pointer
// events, Web Audio, full screen, downloads, the files panel, the printed paper, and the home
// folder in the browser's storage (home_store.js), written through after every file the program
// closes.
'use strict';

const homeFolder = '/home/merigraf';
const pictureKinds = /\.(png|jpe?g|gif|bmp)$/i;

const page = {
  canvas: document.getElementById('monitor'),
  picture: document.createElement('canvas'),  // the monitor's 640 x 200, as the program drew it
  smooth: false,
  placed: false,
  wakeUp: null,  // takes the program up again where it waits
  timer: 0,
  idle: false,  // the program waits for a key, not only giving the browser its turn
  running: false,
  keysSinceWrite: 0,  // keys taken since the program last wrote a file: what leaving may lose
  audio: null,
  // What the tests and the measurements read.
  firstWaitAt: null,
  keyPressedAt: null,
  keyLatencies: [],
  beeps: [],
  messages: [],
};
page.picture.width = 640;
page.picture.height = 200;
const pictureContext = page.picture.getContext('2d');
const canvasContext = page.canvas.getContext('2d');
const imageData = pictureContext.createImageData(640, 200);

function showMessage(text) {
  page.messages.push(text);
  document.getElementById('message').textContent = text;
}

// A call of the page front end. Not through ccall: while the program waits, ccall would take the
// call for the program's own return and hand back a promise.
function call(name, ...args) {
  const strings = [];
  const values = args.map(arg => {
    if (typeof arg !== 'string') return arg;
    strings.push(Module.allocateUTF8(arg));
    return strings[strings.length - 1];
  });
  try {
    return Module['_' + name](...values);
  } finally {
    strings.forEach(pointer => Module._free(pointer));
  }
}

const callForText = (name, ...args) => Module.UTF8ToString(call(name, ...args));

// --- what the program asks of the page ---

function present() {
  canvasContext.imageSmoothingEnabled = page.smooth;
  canvasContext.drawImage(page.picture, 0, 0, page.canvas.width, page.canvas.height);
}

function wake() {
  if (!page.wakeUp) return;
  clearTimeout(page.timer);
  const wakeUp = page.wakeUp;
  page.wakeUp = null;
  page.idle = false;
  wakeUp();
}

const frontEnd = {
  sleep(milliseconds, wakeUp) {
    if (page.firstWaitAt === null && milliseconds > 0) page.firstWaitAt = performance.now();
    page.wakeUp = wakeUp;
    page.idle = milliseconds > 0;
    page.timer = setTimeout(wake, milliseconds);
  },
  showPicture(rgba, width, height) {
    if (!page.placed) fitCanvas();
    imageData.data.set(rgba);
    pictureContext.putImageData(imageData, 0, 0);
    present();
    if (page.keyPressedAt !== null) {
      page.keyLatencies.push(performance.now() - page.keyPressedAt);
      page.keyPressedAt = null;
    }
  },
  placeCanvas(x, y, width, height, smooth) {
    const ratio = window.devicePixelRatio || 1;
    Object.assign(page.canvas.style, {left: x / ratio + 'px', top: y / ratio + 'px',
                                      width: width / ratio + 'px', height: height / ratio + 'px'});
    page.canvas.width = width;
    page.canvas.height = height;
    page.canvas.classList.toggle('smooth', smooth);
    page.smooth = smooth;
    page.placed = true;
    present();
  },
  beep(frequency, milliseconds) {
    page.beeps.push({frequency, milliseconds});
    if (!page.audio) return;
    const tone = page.audio.createOscillator();
    const loudness = page.audio.createGain();
    tone.type = 'square';
    tone.frequency.value = frequency;
    loudness.gain.value = 0.08;
    tone.connect(loudness).connect(page.audio.destination);
    tone.start();
    tone.stop(page.audio.currentTime + milliseconds / 1000);
  },
  toggleFullScreen,
  download(path) { download(Module.FS.readFile(path), path.slice(path.lastIndexOf('/') + 1)); },
  jobPrinted() { showPaper(); },
};

// --- the picture's room ---

function fitCanvas() {
  const screen = document.getElementById('screen');
  const ratio = window.devicePixelRatio || 1;
  call('merigraf_resize', Math.floor(screen.clientWidth * ratio), Math.floor(screen.clientHeight * ratio));
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.getElementById('machine').requestFullscreen().catch(() => showMessage('The browser keeps full screen for itself here.'));
}

// --- keys ---

// The bits of web_page.cpp: 1 Shift, 2 Ctrl, 4 the left Alt, 8 AltGr, 16 Num Lock.
function modifierBits(event) {
  const altGr = event.getModifierState('AltGraph');
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey && !altGr ? 4 : 0) |
         (altGr ? 8 : 0) | (event.getModifierState('NumLock') ? 16 : 0);
}

// Sound may start only after the user did something on the page.
function allowSound() {
  if (!page.audio && window.AudioContext) page.audio = new AudioContext();
  if (page.audio && page.audio.state === 'suspended') page.audio.resume();
}

function keyDown(event) {
  if (!page.running || event.target.closest('dialog')) return;
  // What the screen keyboard types arrives as input; its other keys (Enter, Backspace) as keys.
  if (event.target.id === 'typing' && [...event.key].length === 1) return;
  allowSound();
  const taken = call('merigraf_key', event.code, event.key, modifierBits(event));
  if (!taken) return;
  event.preventDefault();
  page.keysSinceWrite++;
  page.keyPressedAt = event.timeStamp;
  wake();
}

// A click or a tap on the picture takes the cursor there, as a click does in the window.
function clickPicture(event) {
  if (!page.running || event.button !== 0) return;
  allowSound();
  const room = document.getElementById('screen').getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  call('merigraf_click', Math.floor((event.clientX - room.left) * ratio), Math.floor((event.clientY - room.top) * ratio));
  page.keysSinceWrite++;
  wake();
}

// The wheel scrolls the drawing a quarter screen a notch; a touchpad's small steps are added up.
const notchPixels = 100, notchLines = 3;
let wheelTravel = 0;
function turnWheel(event) {
  if (!page.running) return;
  event.preventDefault();
  wheelTravel += event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? event.deltaY / notchPixels
               : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? event.deltaY / notchLines : Math.sign(event.deltaY);
  for (; Math.abs(wheelTravel) >= 1; wheelTravel -= Math.sign(wheelTravel)) call('merigraf_wheel', wheelTravel < 0 ? 1 : 0);
  wake();
}

// The characters a tablet's screen keyboard types, however it types them.
function typeText() {
  const typing = document.getElementById('typing');
  if (page.running && typing.value) {
    call('merigraf_text', typing.value);
    page.keysSinceWrite++;
    wake();
  }
  typing.value = '';
}

function pressButton(button) {
  if (!page.running) return;
  allowSound();
  call('merigraf_button', button.dataset.key);
  page.keysSinceWrite++;
  wake();
}

// --- the home folder in the browser's storage ---

const inHome = path => path.startsWith(homeFolder + '/');
const inTheHome = path => path.slice(homeFolder.length + 1);

function absolute(path) { return path.startsWith('/') ? path : Module.FS.cwd() + '/' + path; }

function loadHome(records) {
  const FS = Module.FS;
  if (!records || records.length === 0) return;  // a new home: the program fills it itself
  FS.mkdirTree(homeFolder);
  records.sort((a, b) => a.path.localeCompare(b.path));
  for (const record of records) {
    const path = homeFolder + '/' + record.path;
    if (record.folder) FS.mkdirTree(path);
    else {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, record.data);
    }
  }
}

function keepFile(path) {
  HomeStore.putFile(inTheHome(path), Module.FS.readFile(path));
  page.keysSinceWrite = 0;
}

function keepTree(path) {
  const FS = Module.FS;
  if (!FS.isDir(FS.stat(path).mode)) return keepFile(path);
  HomeStore.putFolder(inTheHome(path));
  for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') keepTree(path + '/' + name);
}

function forget(path) {
  HomeStore.remove(inTheHome(path));
  HomeStore.removeBelow(inTheHome(path));
}

// Every change of the home folder goes to the storage as it happens: a file when it is closed
// after writing, a rename, a removal, a new folder.
function watchHome() {
  const FS = Module.FS;
  const wrap = (name, after) => {
    const original = FS[name];
    FS[name] = function (...args) {
      const result = original.apply(FS, args);
      after(...args);
      return result;
    };
  };
  const writeModes = 3;  // O_WRONLY or O_RDWR
  wrap('close', stream => { if (stream.path && inHome(stream.path) && (stream.flags & writeModes)) keepFile(stream.path); });
  wrap('rename', (from, to) => {
    if (inHome(absolute(from))) forget(absolute(from));
    if (inHome(absolute(to))) keepTree(absolute(to));
  });
  wrap('unlink', path => { if (inHome(absolute(path))) forget(absolute(path)); });
  wrap('rmdir', path => { if (inHome(absolute(path))) forget(absolute(path)); });
  wrap('mkdir', path => { if (inHome(absolute(path))) HomeStore.putFolder(inTheHome(absolute(path))); });
}

// --- files in and out ---

function download(bytes, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: name.endsWith('.png') ? 'image/png' : 'application/octet-stream'}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

const drives = [
  {name: 'A:', folder: homeFolder + '/a', upload: true},
  {name: 'B:', folder: homeFolder + '/b', upload: true},
  {name: 'C:', folder: homeFolder, upload: true},
  {name: 'Printer', folder: homeFolder + '/printer', upload: false},
];

function filesIn(folder) {
  const FS = Module.FS;
  if (!FS.analyzePath(folder).exists) return [];
  return FS.readdir(folder).filter(name => FS.isFile(FS.stat(folder + '/' + name).mode)).sort();
}

function element(tag, properties, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

function downloadLink(folder, name) {
  return element('a', {href: '#', textContent: 'download', onclick: event => {
    event.preventDefault();
    download(Module.FS.readFile(folder + '/' + name), name);
  }});
}

async function upload(drive, files) {
  for (const file of files) {
    const path = callForText('merigraf_file_path', drive.name + file.name);
    if (!path) {
      showMessage('Bad file name: ' + file.name + ' (a DOS name is up to 8 characters, a dot and up to 3)');
      continue;
    }
    const shown = drive.name + path.slice(path.lastIndexOf('/') + 1);
    if (Module.FS.analyzePath(path).exists && !confirm(shown + ' is there already. Replace it?')) continue;
    Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    showMessage('Uploaded ' + shown);
  }
  showFiles();
}

function showFiles() {
  const list = document.getElementById('drives');
  list.replaceChildren();
  for (const drive of drives) {
    const rows = filesIn(drive.folder).map(name => element('tr', {},
        element('td', {textContent: name}),
        element('td', {textContent: Module.FS.stat(drive.folder + '/' + name).size + ' bytes'}),
        element('td', {}, downloadLink(drive.folder, name))));
    list.append(element('h3', {textContent: drive.name}), element('table', {}, ...rows));
    if (drive.upload) {
      const input = element('input', {type: 'file', multiple: true, onchange: () => upload(drive, input.files)});
      input.dataset.drive = drive.name;
      list.append(element('label', {textContent: 'Upload to ' + drive.name + ' '}, input));
    }
  }
}

// Each finished job's sheets as the paper printer rendered them, newest first, with its bytes.
function showPaper() {
  const folder = homeFolder + '/printer';
  const files = filesIn(folder);
  const jobs = files.filter(name => /^job-\d+\.prn$/.test(name)).reverse();
  const sheets = document.getElementById('sheets');
  sheets.replaceChildren();
  for (const job of jobs) {
    const stem = job.slice(0, -4);
    const pictures = files.filter(name => name.startsWith(stem + '-') && name.endsWith('.png'))
                          .sort((a, b) => parseInt(a.slice(stem.length + 1)) - parseInt(b.slice(stem.length + 1)));
    const figures = pictures.map(name => element('figure', {className: 'sheet'},
        element('img', {src: URL.createObjectURL(new Blob([Module.FS.readFile(folder + '/' + name)], {type: 'image/png'})), alt: name}),
        element('figcaption', {}, name + ' ', downloadLink(folder, name))));
    sheets.append(element('h3', {}, job + ' ', downloadLink(folder, job)), ...figures);
  }
  if (jobs.length === 0) sheets.append(element('p', {textContent: 'Nothing printed yet.'}));
}

// A picture dropped on the page becomes a screen through the converter, in the current mode.
async function dropPicture(event) {
  event.preventDefault();
  const file = [...event.dataTransfer.files].find(f => pictureKinds.test(f.name));
  if (!page.running) return;
  if (!file) return showMessage('Drop a PNG, JPEG, GIF or BMP picture to open it as a screen.');
  const screen = callForText('merigraf_screen_path', file.name);
  const shown = 'b:' + screen.slice(screen.lastIndexOf('/') + 1);
  if (Module.FS.analyzePath(screen).exists && !confirm(shown + ' is there already. Replace it?')) return;
  const dropped = '/tmp/' + file.name.replace(/[^\w.-]/g, '_');
  Module.FS.writeFile(dropped, new Uint8Array(await file.arrayBuffer()));
  const made = call('merigraf_drop_picture', dropped, file.name);
  Module.FS.unlink(dropped);
  if (made) showMessage(shown + ' made from ' + file.name + ': F10 o opens it.');
  wake();
}

// --- starting and ending ---

function runMain(args) {
  // The program file's name: its shipped files are built in beside it, in /data.
  const all = ['/merigraf', ...args];
  const argv = Module._malloc(4 * (all.length + 1));
  all.forEach((arg, i) => { Module.HEAPU32[argv / 4 + i] = Module.allocateUTF8(arg); });
  Module.HEAPU32[argv / 4 + all.length] = 0;
  return Module.ccall('main', 'number', ['number', 'number'], [all.length, argv], {async: true});
}

function listen() {
  document.addEventListener('keydown', keyDown);
  for (const button of document.querySelectorAll('#keys button')) {
    button.tabIndex = -1;
    if (button.dataset.key) button.addEventListener('click', () => pressButton(button));
  }
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
  document.getElementById('show-keyboard').addEventListener('click', () => document.getElementById('typing').focus());
  document.getElementById('typing').addEventListener('input', typeText);
  document.getElementById('screen').addEventListener('pointerdown', clickPicture);
  document.getElementById('screen').addEventListener('wheel', turnWheel, {passive: false});
  document.getElementById('show-files').addEventListener('click', () => { showFiles(); document.getElementById('files').showModal(); });
  document.getElementById('show-paper').addEventListener('click', () => { showPaper(); document.getElementById('paper').showModal(); });
  for (const close of document.querySelectorAll('dialog .close')) close.addEventListener('click', () => close.closest('dialog').close());
  document.addEventListener('dragover', event => event.preventDefault());
  document.addEventListener('drop', dropPicture);
  new ResizeObserver(() => { if (page.running) fitCanvas(); }).observe(document.getElementById('screen'));
  window.addEventListener('beforeunload', event => {
    if (!page.running || page.keysSinceWrite === 0) return;
    event.preventDefault();
    event.returnValue = '';
  });
  // Leaving the page ends the program as closing the window does: the accepted drawing goes to
  // the workspace, and from there to the storage, before the page is gone.
  window.addEventListener('pagehide', () => {
    if (!page.running) return;
    call('merigraf_close');
    wake();
  });
}

async function start() {
  const records = await HomeStore.open(showMessage);
  loadHome(records);
  watchHome();
  listen();
  page.running = true;
  const scaling = new URLSearchParams(location.search).get('scale') || 'sharp';
  try {
    const status = await runMain(['--home', homeFolder, '--scale', scaling]);
    showMessage('MERIGRAF has ended' + (status ? ' (status ' + status + ')' : '') + '. Reload the page to start it again.');
  } catch (error) {
    showMessage('MERIGRAF stopped: ' + error);
  }
  page.running = false;
}

var Module = {
  noInitialRun: true,
  page: frontEnd,
  print: text => console.log(text),
  printErr: text => { console.warn(text); showMessage(text); },
  onRuntimeInitialized: start,
};
