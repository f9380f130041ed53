// The page's side of the browser front end, linked into pomelo.js (and pomelo-hooks.js) as an
// emscripten library: the canvas's pixels, the page's input and animation frames, the sign to
// turn a sideways phone back, the motion sensor and its permission, the screen wake lock, the
// messages and the console. The C++ side owns the game's time and input: the page only hands it
// each event as it comes. What it asks of the page is below, each function named as in
// PageBridge.h. The bands around the canvas are PageBands.js's; how the game is launched is
// PagePlay.js's, or PageHooks.js's in the build with the query's hooks.

mergeInto(LibraryManager.library, {
  $PomeloPage: {
    canvas: null,
    context: null,
    images: {},
    rasters: null,  // made at start: a library's objects reach the page as source text
    fonts: '"DejaVu Sans", Verdana, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif',
    permissionAsked: false,
    wakeLockWanted: false,
    wakeLock: null,
    firstFrameAt: null,
    frameWhole: true,  // no image of the frame being drawn is still on its way
    loadingShown: true,

    // The canvas's pixels at the device's pixel ratio. Its place and size are the page's own
    // (index.html): the picture at 2:3, as large as the screen's safe area allows.
    fit: function() {
      var canvas = PomeloPage.canvas;
      var box = canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      var pixelWidth = Math.max(1, Math.round(box.width * ratio));
      var pixelHeight = Math.max(1, Math.round(box.height * ratio));
      if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
        canvas.width = pixelWidth;
        canvas.height = pixelHeight;
      }
      _pomelo_repaint();
    },

    // The game has launched: it hears whether the phone is sideways, the canvas takes its size,
    // and the first frame is drawn at once rather than at the next animation frame, so that the
    // title's picture is ready for the browser's next paint.
    launched: function() {
      PomeloPage.tellSideways();
      PomeloPage.fit();
      _pomelo_frame();
    },

    // The page's sign to turn a sideways phone back (index.html's) is the one word on whether
    // the phone is sideways: the game waits while it is up.
    tellSideways: function() {
      var sign = window.pomeloTurnSign;
      _pomelo_set_sideways(sign && sign.isUp() ? 1 : 0);
    },

    // A field the browser leaves null (a desktop browser sends one such event) becomes NaN,
    // which the game does not take for a level phone.
    onMotion: function(event) {
      var a = event.accelerationIncludingGravity || {};
      var field = function(value) { return typeof value === 'number' ? value : NaN; };
      _pomelo_motion(field(a.x), field(a.y), field(a.z));
    },

    // Listening again starts the sensor anew: a browser may not start it for a listener added
    // before the page was shown, or before the player allowed motion data.
    listenToMotion: function() {
      window.removeEventListener('devicemotion', PomeloPage.onMotion);
      window.addEventListener('devicemotion', PomeloPage.onMotion);
    },

    requestWakeLock: function() {
      if (!PomeloPage.wakeLockWanted || PomeloPage.wakeLock || !navigator.wakeLock) return;
      if (document.visibilityState !== 'visible') return;
      PomeloPage.wakeLock = 'pending';
      navigator.wakeLock.request('screen').then(function(lock) {
        PomeloPage.wakeLock = lock;
        lock.addEventListener('release', function() {
          if (PomeloPage.wakeLock !== lock) return;
          PomeloPage.wakeLock = null;
          // Taken away while the page is shown (not by hiding it): the game waits.
          if (PomeloPage.wakeLockWanted && document.visibilityState === 'visible') {
            _pomelo_wake_lock_lost();
          }
        });
        if (!PomeloPage.wakeLockWanted) PomeloPage.releaseWakeLock();
      }, function() { PomeloPage.wakeLock = null; });
    },

    releaseWakeLock: function() {
      var lock = PomeloPage.wakeLock;
      if (lock && lock !== 'pending') {
        PomeloPage.wakeLock = null;
        lock.release().catch(function() {});
      }
    },

    // Every message stays, each on a line of its own under the one before: the first is often
    // what the others follow from.
    showMessage: function(text) {
      var box = document.getElementById('message');
      if (box) {
        var line = document.createElement('div');
        line.textContent = text;
        box.appendChild(line);
        box.hidden = false;
      }
      console.error(text);
    },

    passString: function(text) {
      if (text === null) return 0;
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    },

    wrapLines: function(context, text, width) {
      var lines = [];
      text.split('\n').forEach(function(paragraph) {
        var line = '';
        paragraph.split(' ').forEach(function(word) {
          var candidate = line ? line + ' ' + word : word;
          if (line && context.measureText(candidate).width > width) {
            lines.push(line);
            line = word;
          } else {
            line = candidate;
          }
        });
        lines.push(line);
      });
      return lines;
    },

    colour: function(r, g, b, a) {
      return 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    }
  },

  pomelo_page_start__deps: ['$PomeloPage', '$PomeloLaunch'],
  pomelo_page_start: function() {
    PomeloPage.rasters = new Map();
    // The rasters that index.html drew while the game downloaded, by the same keys.
    var drawn = window.pomeloRasters || {};
    Object.keys(drawn).forEach(function(key) { PomeloPage.rasters.set(key, drawn[key]); });
    // The images that index.html downloaded beside the game (the title's) are the game's.
    var handed = window.pomeloImages || {};
    Object.keys(handed).forEach(function(key) {
      var image = handed[key];
      if (!image.complete) image.onload = function() { _pomelo_repaint(); };
      PomeloPage.images[key] = image;
    });
    PomeloPage.canvas = document.getElementById('screen');
    PomeloPage.context = PomeloPage.canvas.getContext('2d', {alpha: false});
    // The page lays the canvas out; whatever changes its size (the viewport, the safe area),
    // the pixels follow.
    window.addEventListener('resize', PomeloPage.fit);
    if (window.ResizeObserver) new ResizeObserver(PomeloPage.fit).observe(PomeloPage.canvas);
    if (window.pomeloTurnSign) window.pomeloTurnSign.onChange(PomeloPage.tellSideways);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState !== 'visible') return;
      PomeloPage.requestWakeLock();
      PomeloPage.listenToMotion();
    });
    // Where the browser wants permission for motion data (iOS), nothing arrives until the first
    // tap has asked; elsewhere it arrives from now on.
    PomeloPage.listenToMotion();
    window.pomeloStats = function() {
      var figures = JSON.parse(UTF8ToString(_pomelo_figures()));
      figures.pageSeconds = performance.now() / 1000;
      figures.memoryBytes = HEAP8.length;
      figures.firstFrameAt = PomeloPage.firstFrameAt;
      return figures;
    };
    window.pomeloButtonCentre = function(action) {
      var pointer = PomeloPage.passString(action);
      var centre = {x: _pomelo_button_centre(pointer, 0), y: _pomelo_button_centre(pointer, 1)};
      _free(pointer);
      return centre.x < 0 ? null : centre;
    };
    PomeloLaunch.start();
  },

  // Each event goes to the game inside its own handler, where iOS lets a page ask for motion
  // data, with plain numbers (PageBridge.h): what it means, and whether the browser's own
  // default is taken away, is the game's.
  pomelo_page_listen__deps: ['$PomeloPage'],
  pomelo_page_listen: function() {
    var canvas = PomeloPage.canvas;
    var on = function(target, type, capture, listener) {
      target.addEventListener(type, listener, capture);
    };
    [['keyup', 0], ['keydown', 1]].forEach(function(kind) {
      on(window, kind[0], true, function(e) {
        var code = PomeloPage.passString(e.code || '');
        var key = PomeloPage.passString(e.key || '');
        if (_pomelo_key(kind[1], code, key, e.repeat, e.shiftKey, e.ctrlKey, e.altKey,
                        e.metaKey)) {
          e.preventDefault();
        }
        _free(code);
        _free(key);
      });
    });
    // In the capture phase the window also hears what loses the focus inside the page.
    on(window, 'blur', true, function() { _pomelo_blur(); });
    // In TouchPhase's order.
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type, phase) {
      on(canvas, type, true, function(e) {
        var box = canvas.getBoundingClientRect();
        // Each changed touch once, in the order of their identifiers.
        var changed = {};
        for (var i = 0; i < e.changedTouches.length; ++i) {
          changed[e.changedTouches[i].identifier] = e.changedTouches[i];
        }
        for (var identifier in changed) {
          var touch = changed[identifier];
          _pomelo_touch(phase, touch.identifier, touch.clientX - box.left, touch.clientY - box.top,
                        box.width, box.height);
        }
        // The game has every touch: no mouse events or click follow one.
        e.preventDefault();
      });
    });
    var mouse = function(target, type, capture, phase) {
      on(target, type, capture, function(e) {
        var box = canvas.getBoundingClientRect();
        if (_pomelo_mouse(phase, e.button, e.clientX - box.left, e.clientY - box.top, box.width,
                          box.height)) {
          e.preventDefault();
        }
      });
    };
    // By MousePhase.
    mouse(canvas, 'mousedown', true, 0);
    mouse(canvas, 'mousemove', true, 1);
    mouse(canvas, 'mouseup', true, 2);
    // In the bubbling phase, after the canvas's own: a release over the canvas is taken there.
    mouse(window, 'mouseup', false, 3);
    mouse(canvas, 'click', true, 4);
    on(document, 'visibilitychange', true, function() { _pomelo_set_hidden(document.hidden); });
    var frame = function() {
      _pomelo_frame();
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  },

  // Taps are the user gestures that iOS lets ask for motion data; the first one asks.
  pomelo_page_ask_motion_permission__deps: ['$PomeloPage'],
  pomelo_page_ask_motion_permission: function() {
    if (PomeloPage.permissionAsked) return;
    PomeloPage.permissionAsked = true;
    if (typeof DeviceMotionEvent === 'undefined' ||
        typeof DeviceMotionEvent.requestPermission !== 'function') {
      return;
    }
    DeviceMotionEvent.requestPermission().then(function(state) {
      if (state === 'granted') PomeloPage.listenToMotion();
    }, function() {});
  },

  pomelo_page_hold_wake_lock__deps: ['$PomeloPage'],
  pomelo_page_hold_wake_lock: function(held) {
    PomeloPage.wakeLockWanted = !!held;
    if (held) PomeloPage.requestWakeLock(); else PomeloPage.releaseWakeLock();
  },

  pomelo_page_log__deps: ['$PomeloPage'],
  pomelo_page_log: function(line) {
    console.log(UTF8ToString(line));
  },

  pomelo_page_show_message__deps: ['$PomeloPage'],
  pomelo_page_show_message: function(text) {
    PomeloPage.showMessage(UTF8ToString(text));
  },

  pomelo_canvas_begin__deps: ['$PomeloPage', '$PomeloBands'],
  pomelo_canvas_begin: function() {
    PomeloPage.frameWhole = true;
    PomeloBands.begin();
    var canvas = PomeloPage.canvas;
    var context = PomeloPage.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.setTransform(canvas.width / 320, 0, 0, canvas.height / 480, 0, 0);
  },

  // The page's loading sign (index.html's) stays up until a frame shows the whole picture.
  pomelo_canvas_end__deps: ['$PomeloPage', '$PomeloBands'],
  pomelo_canvas_end: function() {
    if (PomeloPage.firstFrameAt === null) PomeloPage.firstFrameAt = performance.now();
    PomeloBands.end(PomeloPage.frameWhole);
    if (PomeloPage.frameWhole && PomeloPage.loadingShown) {
      PomeloPage.loadingShown = false;
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = true;
    }
  },

  pomelo_canvas_fill__deps: ['$PomeloPage', '$PomeloBands'],
  pomelo_canvas_fill: function(x, y, width, height, r, g, b, a) {
    var context = PomeloPage.context;
    context.fillStyle = PomeloPage.colour(r, g, b, a);
    context.fillRect(x, y, width, height);
    PomeloBands.fill(x, y, width, height, r, g, b, a);
  },

  // An image not yet loaded is skipped (one that could not load, for good); its arrival asks for
  // the frame again. A loaded SVG is
  // drawn once for each size in device pixels it is shown at, and copied from then on: drawing
  // the vector image itself every frame costs a slow phone its frame rate.
  pomelo_canvas_image__deps: ['$PomeloPage', '$PomeloBands'],
  pomelo_canvas_image: function(name, x, y, width, height, lightness) {
    var key = UTF8ToString(name);
    var image = PomeloPage.images[key];
    if (!image) {
      image = new Image();
      image.onload = function() { _pomelo_repaint(); };
      image.src = 'assets/' + key + '.svg';
      PomeloPage.images[key] = image;
    }
    if (!image.complete) PomeloPage.frameWhole = false;
    if (!image.complete || image.naturalWidth === 0) return;
    var canvas = PomeloPage.canvas;
    var pixelWidth = Math.round(width * canvas.width / 320);
    var pixelHeight = Math.round(height * canvas.height / 480);
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    var shaded = lightness !== 1;
    var rasterKey = key + ' ' + pixelWidth + 'x' + pixelHeight + (shaded ? ' ' + lightness : '');
    var raster = PomeloPage.rasters.get(rasterKey);
    if (!raster) {
      if (PomeloPage.rasters.size >= 64) PomeloPage.rasters.clear();
      raster = document.createElement('canvas');
      raster.width = pixelWidth;
      raster.height = pixelHeight;
      var paint = raster.getContext('2d');
      paint.drawImage(image, 0, 0, pixelWidth, pixelHeight);
      if (shaded) {
        // Each pixel's lightness (HSL) scaled, its hue and saturation kept, as the desktop
        // draws it (scaledLightness in platform/Color.cpp): the distances of the channels from
        // the lightness stretch as the room for colour at that lightness changes.
        var pixels = paint.getImageData(0, 0, pixelWidth, pixelHeight);
        var data = pixels.data;
        var room = function(l) { return 1 - Math.abs(2 * l - 1); };
        for (var i = 0; i < data.length; i += 4) {
          var r = data[i] / 255, g = data[i + 1] / 255, b = data[i + 2] / 255;
          var l = (Math.max(r, g, b) + Math.min(r, g, b)) / 2;
          var scaled = Math.min(Math.max(l * lightness, 0), 1);
          var stretch = room(l) > 0 ? room(scaled) / room(l) : 0;
          // The array clamps and rounds what it is given.
          data[i] = (scaled + (r - l) * stretch) * 255;
          data[i + 1] = (scaled + (g - l) * stretch) * 255;
          data[i + 2] = (scaled + (b - l) * stretch) * 255;
        }
        paint.putImageData(pixels, 0, 0);
      }
      PomeloPage.rasters.set(rasterKey, raster);
    }
    PomeloPage.context.drawImage(raster, x, y, width, height);
    PomeloBands.image(raster, x, y, width, height);
  },

  pomelo_canvas_text__deps: ['$PomeloPage'],
  pomelo_canvas_text: function(text, x, y, width, height, size, bold, alignment, wraps, r, g, b,
                               a) {
    var context = PomeloPage.context;
    var content = UTF8ToString(text);
    context.font = (bold ? 'bold ' : '') + size + 'px ' + PomeloPage.fonts;
    context.fillStyle = PomeloPage.colour(r, g, b, a);
    context.textBaseline = 'middle';
    context.textAlign = ['left', 'center', 'right'][alignment];
    var across = [x, x + width / 2, x + width][alignment];
    var lines = wraps ? PomeloPage.wrapLines(context, content, width) : [content];
    var lineHeight = size * 1.2;
    var top = y + (height - lineHeight * lines.length) / 2;
    lines.forEach(function(line, i) {
      context.fillText(line, across, top + lineHeight * (i + 0.5));
    });
  }
});
