// The page's side of the game (put before the compiled game in vorlen.js): the canvas it
// draws on, the pictures and fonts the browser rasterises, Web Audio, touches, keys and the
// back button, the save folder in the browser's storage, and the headless mode for tests.
// The game's side is src/platform/web/.

var VorlenWeb = (function () {
  'use strict';
  var W = 640, H = 960;
  // The save folder, kept in IndexedDB (the game's kWebDataFolder).
  var DATA = '/vorlen';
  var params = new URLSearchParams(location.search);
  var headless = params.has('headless');
  var element = Module.canvas || document.getElementById('canvas');
  var ctx = element.getContext('2d', { alpha: false });
  var onProgress = Module.vorlenProgress || function () {};

  // ---- pictures and fonts: all of them come before the first frame ----
  var pictures = [];
  var byUrl = {};
  var fonts = {};
  var pending = 0, total = 0;
  var queuedSounds = [];

  function settled() {
    pending--;
    onProgress(0.5 + 0.5 * (total - pending) / Math.max(1, total));
    if (pending === 0) while (queuedSounds.length) audio.fetch.apply(null, queuedSounds.shift());
  }

  // A picture is read before the first frame and rasterised on its first draw, once, at the
  // size its manifest gives, as the desktop does: a scene pays only for what it shows.
  function loadPicture(sprite, path, width, height, frames) {
    var key = path + ' ' + width + 'x' + height;
    var shared = byUrl[key];
    if (shared) {
      pictures[sprite] = { shared: shared, frames: frames };
      return;
    }
    shared = byUrl[key] = { image: null, width: Math.max(1, width), height: Math.max(1, height),
                            raster: null, tints: {}, tintCount: 0 };
    pictures[sprite] = { shared: shared, frames: frames };
    pending++; total++;
    var image = new Image();
    var url = '';
    function missing() {
      console.warn('vorlen: missing asset: picture ' + path);
      settled();
    }
    image.onload = function () {
      shared.image = image;
      settled();
    };
    image.onerror = missing;
    try {
      var type = /\.svg$/i.test(path) ? 'image/svg+xml' : 'image/png';
      url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: type }));
    } catch (e) {
      missing();
      return;
    }
    image.src = url;
  }

  function raster(p) {
    if (!p.raster) {
      var c = document.createElement('canvas');
      c.width = p.width; c.height = p.height;
      c.getContext('2d').drawImage(p.image, 0, 0, p.width, p.height);
      p.raster = c;
    }
    return p.raster;
  }

  function loadFont(number, path, size) {
    pending++; total++;
    var family = 'vorlenfont' + number;
    var face;
    try {
      face = new FontFace(family, FS.readFile(path));
    } catch (e) {
      face = { load: function () { return Promise.reject(e); } };
    }
    face.load().then(function (f) {
      document.fonts.add(f);
      var css = size + 'px ' + family;
      ctx.font = css;
      var m = ctx.measureText('Hg');
      // The baseline sits the font's ascent below the top of the line, whole pixels up.
      fonts[number] = { css: css, ascent: Math.ceil(m.fontBoundingBoxAscent), widths: new Map() };
      settled();
    }, function () {
      console.warn('vorlen: missing asset: font ' + path + ' (font ' + number + ')');
      settled();
    });
  }

  // The picture multiplied by a colour, as the desktop's colour modulation; kept per colour.
  function tinted(p, r, g, b) {
    var key = (r << 16) | (g << 8) | b;
    var t = p.tints[key];
    if (t) return t;
    // A picture faded through many colours keeps only its latest few.
    if (++p.tintCount > 64) { p.tints = {}; p.tintCount = 1; }
    t = document.createElement('canvas');
    t.width = p.width; t.height = p.height;
    var tc = t.getContext('2d');
    tc.drawImage(raster(p), 0, 0);
    var data = tc.getImageData(0, 0, t.width, t.height);
    var px = data.data;
    for (var i = 0; i < px.length; i += 4) {
      px[i] = px[i] * r / 255; px[i + 1] = px[i + 1] * g / 255; px[i + 2] = px[i + 2] * b / 255;
    }
    tc.putImageData(data, 0, 0);
    p.tints[key] = t;
    return t;
  }

  // ---- the canvas ----
  var clipped = false;
  var scratch = null;
  // Device pixels per logical pixel: the canvas holds as many pixels as it covers on the
  // screen, so that text is as sharp as the screen allows; pictures are rasterised at their
  // manifest size, as on the desktop, and scaled.
  var density = 1;
  function base() { ctx.setTransform(density, 0, 0, density, 0, 0); }
  function fitCanvas() {
    var r = element.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(W, Math.min(3 * W, Math.round(r.width * ratio)));
    if (width === element.width) return;
    element.width = width;
    element.height = Math.round(width * H / W);
    density = width / W;
    Module._vorlen_page_resized();
  }
  function rgb(r, g, b) { return 'rgb(' + r + ',' + g + ',' + b + ')'; }

  function textWidth(f, text) {
    var w = f.widths.get(text);
    if (w === undefined) {
      if (f.widths.size > 4096) f.widths.clear();
      ctx.font = f.css;
      w = Math.ceil(ctx.measureText(text).width);
      f.widths.set(text, w);
    }
    return w;
  }

  function paintText(c, f, text, left, top, radius, main, outline) {
    c.font = f.css;
    c.textBaseline = 'alphabetic';
    c.textAlign = 'left';
    if (radius > 0) {
      // The glyphs' contours stroked by the radius, round at the joins, under the main text.
      c.lineJoin = 'round';
      c.lineWidth = 2 * radius;
      c.strokeStyle = outline;
      c.strokeText(text, left + radius, top + radius + f.ascent);
    }
    c.fillStyle = main;
    c.fillText(text, left + radius, top + radius + f.ascent);
  }

  var canvas = {
    begin: function () {
      if (clipped) ctx.restore();
      clipped = false;
      base();
      ctx.globalAlpha = 1;
    },
    end: function () {
      if (clipped) ctx.restore();
      clipped = false;
    },
    sprite: function (sprite, frame, x, y, sx, sy, rotation, ox, oy, w, h, r, g, b, alpha) {
      var entry = pictures[sprite];
      if (!entry || !entry.shared.image) return;
      var p = entry.shared;
      var source = (r === 255 && g === 255 && b === 255) ? raster(p) : tinted(p, r, g, b);
      var fw = Math.floor(p.width / Math.max(1, entry.frames)), fh = p.height;
      var ax = Math.abs(sx), ay = Math.abs(sy);
      ctx.globalAlpha = alpha;
      if (rotation === 0 && sx > 0 && sy > 0) {
        ctx.drawImage(source, frame * fw, 0, fw, fh, x - ox * ax, y - oy * ay, w * ax, h * ay);
        return;
      }
      // Mirrored about the origin first, then turned about it (counter-clockwise).
      ctx.save();
      ctx.translate(x, y);
      if (rotation !== 0) ctx.rotate(-rotation * Math.PI / 180);
      ctx.scale(sx < 0 ? -1 : 1, sy < 0 ? -1 : 1);
      ctx.drawImage(source, frame * fw, 0, fw, fh, -ox * ax, -oy * ay, w * ax, h * ay);
      ctx.restore();
    },
    text: function (font, align, x, y, offsetX, offsetY, scale, text, radius, r, g, b, or, og, ob, alpha) {
      var f = fonts[font] || fonts[0];
      if (!f) return;
      var width = textWidth(f, text);
      var left = x;
      if (align === 1) left -= width / 2;
      else if (align === 2) left -= width;
      // Whole device pixels keep glyphs crisp.
      var s = scale * density;
      var tx = Math.round((left - radius - offsetX) * s);
      var ty = Math.round((y - radius - offsetY) * s);
      var main = rgb(r, g, b), outline = rgb(or, og, ob);
      if (radius > 0 && alpha < 1) {
        // Outline and text fade as one picture, as the desktop's composed text does.
        var sw = Math.ceil((width + 2 * radius + 8) * s);
        var sh = Math.ceil((f.ascent * 2 + 2 * radius + 8) * s);
        if (!scratch) scratch = document.createElement('canvas');
        if (scratch.width < sw || scratch.height < sh) {
          scratch.width = Math.max(scratch.width, sw);
          scratch.height = Math.max(scratch.height, sh);
        }
        var sc = scratch.getContext('2d');
        sc.setTransform(1, 0, 0, 1, 0, 0);
        sc.clearRect(0, 0, sw, sh);
        sc.setTransform(s, 0, 0, s, 0, 0);
        paintText(sc, f, text, 0, 0, radius, main, outline);
        ctx.globalAlpha = alpha;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.drawImage(scratch, 0, 0, sw, sh, tx, ty, sw, sh);
        base();
        return;
      }
      ctx.globalAlpha = alpha;
      ctx.setTransform(s, 0, 0, s, tx, ty);
      paintText(ctx, f, text, 0, 0, radius, main, outline);
      base();
    },
    rect: function (x, y, w, h, r, g, b, alpha) {
      ctx.globalAlpha = alpha;
      ctx.fillStyle = rgb(r, g, b);
      ctx.fillRect(x, y, w, h);
    },
    clear: function (r, g, b) {
      ctx.globalAlpha = 1;
      ctx.fillStyle = rgb(r, g, b);
      ctx.fillRect(0, 0, W, H);
    },
    clip: function (on, left, top, width, height) {
      if (clipped) ctx.restore();
      clipped = false;
      if (!on) return;
      ctx.save();
      ctx.beginPath();
      ctx.rect(left, top, width, height);
      ctx.clip();
      clipped = true;
    }
  };

  // ---- sound: 16 channels for the cues, one for the music ----
  var kChannels = 16;
  var audio = (function () {
    var context = null, effects = null, musicGain = null;
    var buffers = {};
    var trackUrls = {}, fetching = {};
    var channels = [];
    var started = 0;
    var track = -1, trackSource = null;
    var volume = { music: 1, effects: 1 };
    var held = false;
    // Decoded before any gesture, at the sample rate the synthesizer writes.
    var decoder = new OfflineAudioContext(2, 1, 44100);

    function startTrack() {
      if (trackSource) { trackSource.stop(); trackSource = null; }
      if (!context || track < 0 || !buffers[track]) return;
      trackSource = context.createBufferSource();
      trackSource.buffer = buffers[track];
      trackSource.loop = true;
      // A track loops with no silence at its ends: a short fade-in keeps its start from clicking.
      var fade = context.createGain();
      fade.gain.setValueAtTime(0, context.currentTime);
      fade.gain.linearRampToValueAtTime(1, context.currentTime + 0.02);
      trackSource.connect(fade).connect(musicGain);
      trackSource.start();
    }

    function chooseChannel(priority) {
      var best = -1;
      for (var i = 0; i < kChannels; i++) {
        var c = channels[i];
        if (!c || !c.busy) return i;
        if (c.priority > priority) continue;
        if (best < 0 || c.priority < channels[best].priority ||
            (c.priority === channels[best].priority && c.started < channels[best].started)) best = i;
      }
      return best;
    }

    return {
      // Browsers start sound only after a gesture: the first touch, click or key makes it.
      unlock: function () {
        if (!context) {
          var Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          context = new Context();
          effects = context.createGain(); effects.connect(context.destination);
          musicGain = context.createGain(); musicGain.connect(context.destination);
          effects.gain.value = volume.effects; musicGain.gain.value = volume.music;
          startTrack();
        }
        if (context.state !== 'running' && !held) context.resume();
      },
      // The cues come once the pictures are in; a track (megabytes) when it is first played.
      load: function (id, url, music) {
        if (music) trackUrls[id] = url;
        else if (pending > 0) queuedSounds.push([id, url]);
        else audio.fetch(id, url);
      },
      // A music track comes as Ogg Opus (a tenth of the WAV's size); a browser that cannot
      // decode it gets the WAV.
      fetch: function (id, url) {
        if (fetching[id]) return;
        fetching[id] = true;
        function decode(from) {
          return fetch(from).then(function (r) {
            if (!r.ok) throw new Error(r.status);
            return r.arrayBuffer();
          }).then(function (data) {
            return decoder.decodeAudioData(data);
          });
        }
        var loaded = trackUrls[id] === url && /\.wav$/.test(url)
          ? decode(url.replace(/\.wav$/, '.ogg')).catch(function () { return decode(url); })
          : decode(url);
        loaded.then(function (buffer) {
          buffers[id] = buffer;
          if (id === track && !trackSource) startTrack();
        }).catch(function () {
          console.warn('vorlen: missing asset: sound ' + url);
        });
      },
      play: function (id, priority, loop) {
        if (!context || !buffers[id]) return;
        var i = chooseChannel(priority);
        if (i < 0) return;
        var old = channels[i];
        if (old && old.busy) old.source.stop();
        var source = context.createBufferSource();
        source.buffer = buffers[id];
        source.loop = loop;
        source.connect(effects);
        var channel = { source: source, id: id, priority: priority, started: ++started, busy: true };
        source.onended = function () { channel.busy = false; };
        channels[i] = channel;
        source.start();
      },
      stop: function (id) {
        channels.forEach(function (c) {
          if (c && c.busy && c.id === id) { c.busy = false; c.source.stop(); }
        });
      },
      music: function (id) {
        track = id;
        startTrack();
        if (id >= 0 && !buffers[id] && trackUrls[id]) audio.fetch(id, trackUrls[id]);
      },
      paused: function (paused) {
        held = paused;
        if (!context) return;
        if (paused) context.suspend(); else context.resume();
      },
      volumes: function (music, fx) {
        volume.music = music; volume.effects = fx;
        if (musicGain) { musicGain.gain.value = music; effects.gain.value = fx; }
      }
    };
  })();

  // ---- saves: the data folder in IndexedDB, written back after each save ----
  var savesDirty = false, syncing = false;
  function watchSaves() {
    function touches(path) { return typeof path === 'string' && path.indexOf(DATA + '/') === 0; }
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      if (stream && touches(stream.path) && (stream.flags & 3) !== 0) savesDirty = true;
      return close.apply(this, arguments);
    };
    FS.rename = function (from, to) {
      if (touches(from) || touches(to)) savesDirty = true;
      return rename.apply(this, arguments);
    };
    FS.unlink = function (path) {
      if (touches(path)) savesDirty = true;
      return unlink.apply(this, arguments);
    };
  }
  // One IndexedDB transaction carries every change: a tab closed meanwhile keeps the old
  // save whole.
  function flushSaves(done) {
    if (syncing) {
      if (done) afterSync.push(done);
      return;
    }
    if (!savesDirty) {
      if (done) done();
      return;
    }
    savesDirty = false;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('vorlen: the saves could not be stored: ' + error);
      var waiting = afterSync;
      afterSync = [];
      if (savesDirty || waiting.length) flushSaves(function () { waiting.forEach(function (f) { f(); }); });
    });
  }
  var afterSync = [];

  // ---- input: touches, the mouse as one finger, keys, the back button ----
  var slots = [null, null];  // the touch identifier held in each of the game's two touches

  function logical(clientX, clientY) {
    var r = element.getBoundingClientRect();
    var x = (clientX - r.left) * W / r.width, y = (clientY - r.top) * H / r.height;
    return [Math.min(Math.max(x, 0), W), Math.min(Math.max(y, 0), H)];
  }
  function send(kind, point, slot) { Module._vorlen_touch(kind, point[0], point[1], slot); }

  function onTouch(e) {
    e.preventDefault();
    audio.unlock();
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i];
      var slot = slots.indexOf(t.identifier);
      var point = logical(t.clientX, t.clientY);
      if (e.type === 'touchstart') {
        if (slot >= 0) continue;
        slot = slots.indexOf(null);
        if (slot < 0 || Module._vorlen_mouse_busy()) continue;
        slots[slot] = t.identifier;
        send(0, point, slot);
      } else if (slot >= 0) {
        if (e.type === 'touchmove') {
          send(1, point, slot);
        } else {
          send(1, point, slot);
          send(2, point, slot);
          slots[slot] = null;
        }
      }
    }
  }

  // The mouse is touch 0, with the desktop's made-up two-finger gestures (a drag with Ctrl
  // held, the wheel's pinch): the game's side plays them (platform/desktop_touch.hpp).
  function onMouse(e) {
    if (e.type === 'mousedown') {
      if (e.button !== 0 || slots[0] !== null || slots[1] !== null) return;
      audio.unlock();
    } else if (e.type === 'mouseup' && e.button !== 0) {
      return;
    }
    var at = logical(e.clientX, e.clientY);
    var kind = e.type === 'mousedown' ? 0 : e.type === 'mousemove' ? 1 : 2;
    Module._vorlen_mouse(kind, at[0], at[1], e.ctrlKey ? 1 : 0);
  }

  // A wheel's notch scrolls about 100 pixels; a touchpad's many small scrolls add up to notches.
  var wheelPixels = 0;
  function onWheel(e) {
    e.preventDefault();
    if (slots[0] !== null || slots[1] !== null) return;
    wheelPixels += e.deltaY * (e.deltaMode === 1 ? 33 : e.deltaMode === 2 ? 800 : 1);
    var notches = Math.trunc(wheelPixels / 100);
    if (notches === 0) return;
    wheelPixels -= notches * 100;
    var at = logical(e.clientX, e.clientY);
    // Scrolling up (a negative delta) zooms in.
    Module._vorlen_wheel(at[0], at[1], -notches);
  }

  var gameKeys = { Escape: 0, Backspace: 0, ArrowLeft: 1, ArrowRight: 2, ' ': 3 };
  // The desktop's sound keys, in the game's order of sound commands.
  var soundKeys = { m: 0, M: 0, n: 1, N: 1, '-': 2, '=': 3, '+': 3, '[': 4, ']': 5 };
  function onKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    var key = gameKeys[e.key];
    if (key !== undefined) {
      e.preventDefault();
      if (!e.repeat) Module._vorlen_key(key, e.type === 'keydown' ? 1 : 0);
      return;
    }
    var sound = soundKeys[e.key];
    if (sound !== undefined && e.type === 'keydown' && !e.repeat) Module._vorlen_sound_key(sound);
  }
  function onKeyDown(e) { audio.unlock(); onKey(e); }

  // The phone's back button goes back in the page's history: a state of our own is kept on
  // top, and each time it is taken the game hears its back key.
  var ended = false, lastBack = -1e9;
  function onBack() {
    if (ended) return;
    lastBack = performance.now();
    history.pushState({ vorlen: true }, '');
    Module._vorlen_key(0, 1);
    setTimeout(function () { Module._vorlen_key(0, 0); }, 100);
  }

  function listen() {
    var opts = { passive: false };
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (t) {
      document.addEventListener(t, onTouch, opts);
    });
    element.addEventListener('mousedown', onMouse);
    element.addEventListener('wheel', onWheel, { passive: false });
    window.addEventListener('mousemove', onMouse);
    window.addEventListener('mouseup', onMouse);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKey);
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // No page zoom by a pinch on browsers that zoom past touch-action.
    document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
    // A hidden page runs no frames and holds its sound, as a minimised window does.
    document.addEventListener('visibilitychange', function () {
      Module._vorlen_page_hidden(document.hidden ? 1 : 0);
      if (document.hidden) flushSaves();
    });
    window.addEventListener('pagehide', function () { flushSaves(); });
    history.pushState({ vorlen: true }, '');
    window.addEventListener('popstate', onBack);
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    window.addEventListener('orientationchange', fitCanvas);
  }

  // ---- headless runs (tests): vorlen-sim's command line in the page's file system ----
  var capture = null;
  var lastErrors = [];  // the game's last lines on stderr, shown when it cannot start
  function output(stream, consoleWrite) {
    var line = [];
    return function (code) {
      if (code === null || code === undefined) return;
      if (capture) { capture[stream].push(code); return; }
      if (code === 10) {
        var text = new TextDecoder().decode(new Uint8Array(line));
        consoleWrite(text);
        if (stream === 'err') lastErrors = lastErrors.concat([text]).slice(-3);
        line = [];
      } else {
        line.push(code);
      }
    };
  }

  function removeTree(path) {
    var info = FS.analyzePath(path);
    if (!info.exists) return;
    if (FS.isDir(info.object.mode)) {
      FS.readdir(path).forEach(function (name) {
        if (name !== '.' && name !== '..') removeTree(path + '/' + name);
      });
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }

  function readTree(path, into) {
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = path + '/' + name;
      if (FS.isDir(FS.stat(full).mode)) readTree(full, into);
      else into[full] = FS.readFile(full, { encoding: 'utf8' });
    });
    return into;
  }

  function joinArguments(args) {
    return args.map(function (a) { return String(a) + '\x1f'; }).join('');
  }

  function runHeadless(args, files) {
    removeTree('/out');
    FS.mkdirTree('/out');
    Object.keys(files || {}).forEach(function (path) {
      var folder = path.substring(0, path.lastIndexOf('/'));
      if (folder) FS.mkdirTree(folder);
      FS.writeFile(path, files[path]);
    });
    capture = { out: [], err: [] };
    var code;
    try {
      code = Module.ccall('vorlen_headless', 'number', ['string'], [joinArguments(args)]);
    } finally {
      var decoder = new TextDecoder();
      var result = {
        stdout: decoder.decode(new Uint8Array(capture.out)),
        stderr: decoder.decode(new Uint8Array(capture.err))
      };
      capture = null;
    }
    result.code = code;
    result.files = readTree('/out', {});
    return result;
  }

  // ---- start ----
  // The sounds are not in the game's files but fetched by the browser (audio.load); an empty
  // file stands for each, so that the game's check that its sounds are there holds.
  function standInForSounds() {
    var manifest = '/assets/sound/sounds.txt';
    if (!FS.analyzePath(manifest).exists) return;
    FS.readFile(manifest, { encoding: 'utf8' }).split('\n').forEach(function (line) {
      var fields = line.replace(/#.*/, '').trim().split(/\s+/);
      if (fields.length < 3) return;
      var path = '/assets/sound/' + fields[2];
      if (!FS.analyzePath(path).exists) FS.writeFile(path, '');
    });
  }

  // The options a link may set. Those that name files (--data-dir, --record, --input, --dump,
  // --assets ...) or end the game (--frames) are not taken from a page's address: a link
  // handed to a player could otherwise write over their save.
  var kPageOptions = { lang: true, scene: true, play: true, seed: true, debug: true };

  function commandLine() {
    // index.html?lang=en&scene=Mapa&seed=3 gives --lang en --scene Mapa --seed 3.
    var args = [];
    params.forEach(function (value, key) {
      if (key === 'headless') return;
      if (!Object.prototype.hasOwnProperty.call(kPageOptions, key)) {
        console.warn('vorlen: the page takes no option ' + key + ' from its address');
        return;
      }
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  Module.stdout = output('out', console.log.bind(console));
  Module.stderr = output('err', console.warn.bind(console));
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (headless) return;
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    watchSaves();
    addRunDependency('vorlen-saves');
    FS.syncfs(true, function (error) {
      if (error) console.warn('vorlen: the saves could not be read: ' + error);
      removeRunDependency('vorlen-saves');
    });
  });
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) onProgress(0.5 * Number(m[1]) / Math.max(1, Number(m[2])));
  };
  Module.onRuntimeInitialized = function () {
    standInForSounds();
    if (headless) {
      window.vorlenHeadless = runHeadless;
      window.vorlenReady = true;
      if (Module.vorlenStarted) Module.vorlenStarted(true);
      return;
    }
    listen();
    var code = Module.ccall('vorlen_play', 'number', ['string'], [joinArguments(commandLine())]);
    if (code >= 0) {
      ended = true;
      if (Module.vorlenEnded) Module.vorlenEnded(code, lastErrors.join('\n'));
    }
  };

  return {
    canvas: canvas,
    audio: audio,
    loadPicture: loadPicture,
    loadFont: loadFont,
    assetsReady: function () {
      if (pending === 0 && Module.vorlenStarted && !this.started) {
        this.started = true;
        Module.vorlenStarted(false);
      }
      return pending === 0;
    },
    language: function () {
      var code = (navigator.language || '').slice(0, 2).toLowerCase();
      return /^[a-z]{2}$/.test(code) ? code : '';
    },
    openPage: function (url) { window.open(url, '_blank', 'noopener'); },
    turnDone: function (frame, scene) {
      window.vorlenFrame = frame;
      window.vorlenScene = scene;
      flushSaves();
    },
    gameEnded: function (code) {
      ended = true;
      if (Module.vorlenEnded) Module.vorlenEnded(code);
      // The back key on the title ends the game: the page is left as the phone's back would
      // leave it, once the last save is stored.
      var byBack = code === 0 && performance.now() - lastBack < 3000;
      flushSaves(function () { if (byBack) history.go(-2); });
    }
  };
})();
