// The node build as the native program on the machine it runs on: it sees the environment it was
// started in (HOME, XDG_DATA_HOME and the like), where emscripten would make up one of its own;
// its program file is this script, beside which it finds its shipped files, not node itself; and
// a pipe or a device named as a file (--keys /dev/stdin) is read and written in order, where
// emscripten would read it at positions as if it were a file on disk.
Module['preRun'] = [function () {
  Object.assign(ENV, process.env);
  const readlink = FS.readlink;
  FS.readlink = path => (path === '/proc/self/exe' ? require('path').resolve(process.argv[1]) : readlink(path));
  const open = FS.open;
  FS.open = function (...args) {
    const stream = open.apply(FS, args);
    if (stream.nfd !== undefined && !require('fs').fstatSync(stream.nfd).isFile()) stream.seekable = false;
    return stream;
  };
}];
