// How the page launches the game with its query's test and demo hooks (linked into
// pomelo-hooks.js; docs/browser.md): it downloads the script and the replay that the query names,
// from the page's own site, passes the query's values in as bytes, and offers the replay that
// ?record keeps as a file. PagePlay.js is the same for the build without them.

mergeInto(LibraryManager.library, {
  $PomeloLaunch__deps: ['$PomeloPage'],
  $PomeloLaunch: {
    start: function() {
      window.pomeloReplay = function() {
        return UTF8ToString(_pomelo_replay());
      };
      var query = new URLSearchParams(window.location.search);
      if (!query.has('script') && !query.has('replay')) {
        PomeloLaunch.launch(null);
        PomeloPage.launched();
        return;
      }
      Promise.all([
        PomeloLaunch.download(query.get('script'), _pomelo_largest_script(),
                              _pomelo_script_unreadable, _pomelo_script_too_large),
        PomeloLaunch.download(query.get('replay'), _pomelo_largest_replay(),
                              _pomelo_replay_unreadable, _pomelo_replay_too_large)
      ]).then(function(files) {
        PomeloLaunch.launch(files[0], files[1]);
        PomeloPage.launched();
      });
    },

    // Text from outside (a string, as UTF-8, or bytes) copied into the game's memory whole, NUL
    // bytes and all: [pointer, length in bytes], [0, 0] for null. The caller frees the pointer.
    passText: function(text) {
      if (text === null) return [0, 0];
      var bytes = typeof text === 'string' ? new TextEncoder().encode(text) : text;
      var pointer = _malloc(Math.max(bytes.length, 1));
      HEAPU8.set(bytes, pointer);
      return [pointer, bytes.length];
    },

    // The body's bytes, or null once there are more than `limit` of them: the download stops
    // there, so that no script can fill the page's memory.
    readAtMost: function(response, limit) {
      if (Number(response.headers.get('Content-Length')) > limit) {
        response.body.cancel();
        return Promise.resolve(null);
      }
      var reader = response.body.getReader();
      var chunks = [];
      var size = 0;
      var more = function() {
        return reader.read().then(function(step) {
          if (step.done) {
            var bytes = new Uint8Array(size);
            var at = 0;
            chunks.forEach(function(chunk) {
              bytes.set(chunk, at);
              at += chunk.length;
            });
            return bytes;
          }
          size += step.value.length;
          if (size > limit) {
            reader.cancel();
            return null;
          }
          chunks.push(step.value);
          return more();
        });
      };
      return more();
    },

    launch: function(script, replay) {
      var query = new URLSearchParams(window.location.search);
      var seed = PomeloLaunch.passText(query.get('seed'));
      var text = PomeloLaunch.passText(script);
      var autoplay = PomeloLaunch.passText(query.get('autoplay'));
      var replayName = PomeloLaunch.passText(query.get('replay'));
      var replayText = PomeloLaunch.passText(replay === undefined ? null : replay);
      _pomelo_launch_with_hooks(seed[0], seed[1], query.has('log') ? 1 : 0, text[0], text[1],
                                autoplay[0], autoplay[1], replayName[0], replayName[1],
                                replayText[0], replayText[1], query.has('record') ? 1 : 0);
      [seed, text, autoplay, replayName, replayText].forEach(function(passed) {
        _free(passed[0]);
      });
      if (query.has('record')) PomeloLaunch.offerReplay();
    },

    // ?record: a small link above the picture (the page leaves room for it there) that saves
    // the replay kept so far as a file, made on the page from its own memory and sent nowhere.
    offerReplay: function() {
      document.documentElement.style.setProperty('--replay-room', '28px');
      var link = document.createElement('a');
      link.id = 'replay-link';
      link.href = '#';
      link.textContent = 'Save the replay';
      link.addEventListener('click', function() {
        if (link.dataset.url) URL.revokeObjectURL(link.dataset.url);
        var text = new Blob([window.pomeloReplay()], {type: 'text/plain'});
        link.dataset.url = URL.createObjectURL(text);
        link.href = link.dataset.url;
        link.download = 'pomelo-' + new Date().toISOString().replace(/[:.]/g, '-') + '.replay';
      });
      document.body.appendChild(link);
    },

    // A file that the query names (script=NAME, replay=NAME), from the page's own site like
    // everything else the page loads: its bytes, or null when the query names none or it
    // cannot be had (`unreadable` or `tooLarge` is told), and the game plays on without it.
    download: function(name, largest, unreadable, tooLarge) {
      if (name === null) return Promise.resolve(null);
      var tell = function(told, why) {
        var shownName = PomeloLaunch.passText(name);
        var reason = PomeloLaunch.passText(why);
        told(shownName[0], shownName[1], reason[0], reason[1]);
        _free(shownName[0]);
        _free(reason[0]);
        return null;
      };
      var url = new URL(name, window.location.href);
      if (url.origin !== window.location.origin) {
        return Promise.resolve(tell(unreadable, 'it is not on this site'));
      }
      return fetch(url).then(function(response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return PomeloLaunch.readAtMost(response, largest);
      }).then(function(bytes) {
        return bytes === null ? tell(tooLarge, null) : bytes;
      }, function(error) { return tell(unreadable, error.message); });
    }
  }
});
