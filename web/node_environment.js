// The node build sees the environment it was started in (HOME, XDG_DATA_HOME and the like), as the
// native program does; emscripten would otherwise give it a made-up one of its own.
Module['preRun'] = [function () { Object.assign(ENV, process.env); }];
