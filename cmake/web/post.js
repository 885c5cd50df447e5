// Appended to the program's JavaScript: what the page and the tests ask of the game.
Module['snakeStateJson'] = function () { return UTF8ToString(Module['_snake_state_json']()); };
// Under node (measurements, headless runs) the host's files are at /host: --record /host/tmp/r.json.
if (ENVIRONMENT_IS_NODE) {
  addOnPreRun(function () {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
  });
}
