// The node build as the native program on the machine it runs on: it sees the environment it was
// started in (HOME, XDG_DATA_HOME and the like), where emscripten would make up one of its own,
// and its program file is this script, beside which it finds its shipped files, not node itself.
Module['preRun'] = [function () {
  Object.assign(ENV, process.env);
  const readlink = FS.readlink;
  FS.readlink = path => (path === '/proc/self/exe' ? require('path').resolve(process.argv[1]) : readlink(path));
}];
