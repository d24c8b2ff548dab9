// Tools built for node read their environment as native ones do (emscripten's
// own starts with a few fixed entries only).
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  Object.assign(ENV, process.env);
});
