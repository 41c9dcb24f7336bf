// Draws the game's draw list (packed by canvas_presenter.cpp) on the page's Canvas 2D, in
// device pixels, the way the desktop renderer draws it: rounded shapes and fills, tinted SVG
// icons, labels shrunk to fit their box, the chain line and the rims of chained tiles, sparks,
// glows, full-window shades and the dotted bars beside the screen.
Module.tarnveltCanvas = (() => {
  const kWords = 35;
  // Word offsets of PackedDrawItem.
  const F = {
    kind: 0, cx: 1, cy: 2, w: 3, h: 4, radius: 5, r: 6, g: 7, b: 8, a: 9, fillMethod: 10, fillOrigin: 11,
    fillAmount: 12, text: 13, textBytes: 14, fontPixels: 15, bold: 16, alignment: 17, sx: 18, sy: 19, ex: 20,
    ey: 21, er: 22, eg: 23, eb: 24, ea: 25, lineWidth: 26, age: 27, playTime: 28, clip: 29, clipMinX: 30,
    clipMinY: 31, clipMaxX: 32, clipMaxY: 33, fullWindow: 34,
  };
  const Kind = { Shape: 0, Icon: 1, Text: 2, Line: 3, Burst: 4, Trail: 5, Glow: 6, Ring: 7 };
  const Fill = { None: 0, Horizontal: 1, Vertical: 2, Radial: 3 };
  const Align = { Left: 0, Center: 1, Right: 2 };
  const kFamily = '"Tarnvelt Sans"';
  // Icons up to this width are drawn at their own whole-pixel size, unscaled (the tiles' pips).
  const kExactUpTo = 48;
  // The bars' faint dots: pitch and radius in device pixels.
  const kBarDotPitch = 36, kBarDotRadius = 2;
  const decoder = new TextDecoder();
  const icons = new Map();  // name → { image, aspect }
  // What frames draw again and again, kept while in use: tinted icon rasters (name|width|rgb →
  // { picture, used }) and label measures (font|text → { metrics, used }).
  const tinted = new Map();
  const measures = new Map();
  const texts = new Map();  // address → { bytes, string, used }
  const styles = new Map();  // rgba → CSS text
  const kKeepFrames = 600;
  let ctx = null;
  let frame = 0;
  let bars = { key: '', picture: null };  // the background with its dotted bars, for a fit
  let font = '';  // the context's font, set only when it changes

  // Forgets what the last kKeepFrames frames did not use; a sweep now and then is enough.
  function sweep(cache) {
    for (const key of Array.from(cache.keys())) {
      if (frame - cache.get(key).used > kKeepFrames) cache.delete(key);
    }
  }

  // Raster widths as the desktop's: small icons exactly as wide as drawn, larger ones in steps
  // of an eighth of the power of two below (8 px at least), so a growing icon is not redrawn
  // every frame.
  function rasterWidth(width) {
    const wanted = Math.max(1, Math.ceil(width));
    if (wanted <= kExactUpTo) return wanted;
    const step = Math.max(8, 2 ** Math.floor(Math.log2(wanted)) / 8);
    return Math.ceil(wanted / step) * step;
  }

  function setFont(wanted) {
    if (wanted !== font) {
      ctx.font = wanted;
      font = wanted;
    }
  }

  function measure(string) {
    const key = font + '|' + string;
    let entry = measures.get(key);
    if (!entry) {
      const m = ctx.measureText(string);
      entry = { width: m.width, ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent, used: 0 };
      measures.set(key, entry);
    }
    entry.used = frame;
    return entry;
  }

  const clamp01 = (v) => Math.min(Math.max(v, 0), 1);
  const channel = (v) => Math.round(clamp01(v) * 255);
  const css = (r, g, b, a) => `rgba(${r},${g},${b},${a / 255})`;

  // An item's colour as 0..255 channels.
  function colour(f, at, r = F.r) {
    return [channel(f[at + r]), channel(f[at + r + 1]), channel(f[at + r + 2]), channel(f[at + r + 3])];
  }
  const withAlpha = (c, k) => [c[0], c[1], c[2], Math.round(clamp01(k) * c[3])];
  const lighter = (c) => [(c[0] + 255) >> 1, (c[1] + 255) >> 1, (c[2] + 255) >> 1, c[3]];

  function loadIcons(svgs) {
    const loads = [];
    // (No destructuring in loop heads: the toolchain's JavaScript optimiser mangles it.)
    for (const name of Object.keys(svgs)) {
      const svg = svgs[name];
      const image = new Image();
      image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
      loads.push(image.decode().then(() => {
        icons.set(name, { image, aspect: image.naturalHeight > 0 ? image.naturalWidth / image.naturalHeight : 1 });
      }, () => console.warn('[tarnvelt] icon ' + name + ' cannot be drawn')));
    }
    return Promise.all(loads);
  }

  // An item's text; decoded again only when the bytes at its address changed (few do).
  function text(u, at) {
    const length = u[at + F.textBytes];
    if (!length) return '';
    const address = u[at + F.text];
    const bytes = HEAPU8.subarray(address, address + length);
    let entry = texts.get(address);
    if (!entry || !sameBytes(entry.bytes, bytes)) {
      entry = { bytes: bytes.slice(), string: decoder.decode(bytes), used: 0 };
      texts.set(address, entry);
    }
    entry.used = frame;
    return entry.string;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) return false;
    }
    return true;
  }

  // The CSS text of a colour of whole channels, made once.
  function fillOf(c) {
    const key = ((c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3]) >>> 0;
    let style = styles.get(key);
    if (style === undefined) {
      if (styles.size > 4096) styles.clear();
      style = css(...c);
      styles.set(key, style);
    }
    return style;
  }

  function isBackdrop(f, u, at, lw, lh) {
    return u[at + F.kind] === Kind.Shape && f[at + F.a] >= 1 && u[at + F.fillMethod] === Fill.None &&
      f[at + F.w] >= lw && f[at + F.h] >= lh && Math.abs(f[at + F.cx] - lw / 2) < 1 && Math.abs(f[at + F.cy] - lh / 2) < 1;
  }

  function roundedRect(x0, y0, x1, y1, r) {
    ctx.beginPath();
    ctx.roundRect(x0, y0, x1 - x0, y1 - y0, r);
  }

  // On whole pixels with a whole radius, as the desktop fills its rounded rectangles.
  function fillRoundedRect(cx, cy, hx, hy, radius, c) {
    const x0 = Math.round(cx - hx), x1 = Math.round(cx + hx), y0 = Math.round(cy - hy), y1 = Math.round(cy + hy);
    if (x1 <= x0 || y1 <= y0 || c[3] === 0) return;
    const r = Math.floor(Math.min(Math.max(radius, 0), 0.5 * Math.min(x1 - x0, y1 - y0)));
    ctx.fillStyle = fillOf(c);
    roundedRect(x0, y0, x1, y1, r);
    ctx.fill();
  }

  function shape(f, u, at, s, ox, oy) {
    const method = u[at + F.fillMethod];
    const amount = method === Fill.None ? 1 : clamp01(f[at + F.fillAmount]);
    const c = colour(f, at);
    if (c[3] === 0 || amount <= 0) return;
    const cx = f[at + F.cx] * s + ox, cy = f[at + F.cy] * s + oy;
    const hx = f[at + F.w] * 0.5 * s, hy = f[at + F.h] * 0.5 * s;
    if (hx < 0.25 || hy < 0.25) return;
    if (method === Fill.None || (method === Fill.Radial && amount >= 1)) {
      fillRoundedRect(cx, cy, hx, hy, f[at + F.radius] * s, c);
      return;
    }
    const x0 = Math.round(cx - hx), x1 = Math.round(cx + hx), y0 = Math.round(cy - hy), y1 = Math.round(cy + hy);
    if (x1 <= x0 || y1 <= y0) return;
    const r = Math.floor(Math.min(Math.max(f[at + F.radius] * s, 0), 0.5 * Math.min(x1 - x0, y1 - y0)));
    ctx.fillStyle = fillOf(c);
    const fromStart = u[at + F.fillOrigin] === 0;
    ctx.save();
    ctx.beginPath();
    if (method === Fill.Horizontal) {
      const w = (x1 - x0) * amount;
      ctx.rect(fromStart ? x0 : x1 - w, y0, w, y1 - y0);
    } else if (method === Fill.Vertical) {
      const h = (y1 - y0) * amount;
      ctx.rect(x0, fromStart ? y1 - h : y0, x1 - x0, h);
    } else {
      const top = -Math.PI / 2, sweep = amount * 2 * Math.PI, reach = hx + hy;
      ctx.moveTo(cx, cy);
      ctx.arc(cx, cy, reach, top, fromStart ? top + sweep : top - sweep, !fromStart);
      ctx.closePath();
    }
    ctx.clip();
    roundedRect(x0, y0, x1, y1, r);
    ctx.fill();
    ctx.restore();
  }

  // The icon at its fit in the box, its colours multiplied by the tint as the desktop does.
  function icon(f, u, at, s, ox, oy) {
    const c = colour(f, at);
    const name = text(u, at);
    const found = icons.get(name);
    const bw = f[at + F.w] * s, bh = f[at + F.h] * s;
    if (c[3] === 0 || !found || bw < 1 || bh < 1) return;
    let w = Math.min(bw, bh * found.aspect), h = w / found.aspect;
    const pw = rasterWidth(w), ph = Math.max(1, Math.round(pw / found.aspect));
    const exact = pw <= kExactUpTo;
    const key = name + '|' + pw + '|' + ((c[0] << 16) | (c[1] << 8) | c[2]);
    let entry = tinted.get(key);
    if (!entry) {
      const picture = document.createElement('canvas');
      picture.width = pw;
      picture.height = ph;
      const p = picture.getContext('2d');
      p.drawImage(found.image, 0, 0, pw, ph);
      if (c[0] !== 255 || c[1] !== 255 || c[2] !== 255) {
        p.globalCompositeOperation = 'multiply';
        p.fillStyle = `rgb(${c[0]},${c[1]},${c[2]})`;
        p.fillRect(0, 0, pw, ph);
        p.globalCompositeOperation = 'destination-in';
        p.drawImage(found.image, 0, 0, pw, ph);
      }
      entry = { picture, used: 0 };
      tinted.set(key, entry);
    }
    entry.used = frame;
    let x = f[at + F.cx] * s + ox - w / 2, y = f[at + F.cy] * s + oy - h / 2;
    if (exact) {
      // At its own size on whole pixels: a plain copy, as sharp as it was rendered.
      w = pw;
      h = ph;
      x = Math.round(f[at + F.cx] * s + ox - pw / 2);
      y = Math.round(f[at + F.cy] * s + oy - ph / 2);
    }
    ctx.globalAlpha = c[3] / 255;
    ctx.drawImage(entry.picture, x, y, w, h);
    ctx.globalAlpha = 1;
  }

  function label(f, u, at, s, ox, oy) {
    const c = colour(f, at);
    const string = text(u, at);
    if (c[3] === 0 || !string) return;
    let pixels = Math.round(f[at + F.fontPixels] * s);
    if (pixels < 2) return;
    const weight = u[at + F.bold] ? '700 ' : '400 ';
    setFont(weight + pixels + 'px ' + kFamily);
    let metrics = measure(string);
    const room = f[at + F.w] * s;
    // Too wide for its box: drawn smaller, at that smaller size to stay sharp.
    if (metrics.width > room && room >= 1) {
      pixels = Math.floor(pixels * room / metrics.width);
      if (pixels < 2) return;
      setFont(weight + pixels + 'px ' + kFamily);
      metrics = measure(string);
    }
    const shrink = metrics.width > room ? room / metrics.width : 1;
    const ascent = metrics.ascent, descent = metrics.descent;
    const cx = f[at + F.cx] * s + ox, cy = f[at + F.cy] * s + oy;
    const w = metrics.width * shrink;
    let x = cx - w / 2;
    if (u[at + F.alignment] === Align.Left) x = cx - room / 2;
    if (u[at + F.alignment] === Align.Right) x = cx + room / 2 - w;
    const top = Math.round(cy - (ascent + descent) * shrink / 2);
    ctx.fillStyle = fillOf(c);
    ctx.textBaseline = 'alphabetic';
    if (shrink < 1) {
      ctx.save();
      ctx.translate(Math.round(x), top);
      ctx.scale(shrink, shrink);
      ctx.fillText(string, 0, ascent);
      ctx.restore();
    } else {
      ctx.fillText(string, Math.round(x), top + ascent);
    }
  }

  function gradient(ax, ay, bx, by, from, to) {
    const g = ctx.createLinearGradient(ax, ay, bx, by);
    g.addColorStop(0, css(...from));
    g.addColorStop(1, css(...to));
    return g;
  }

  function stroke(ax, ay, bx, by, width, style) {
    ctx.lineWidth = width;
    ctx.strokeStyle = style;
    ctx.beginPath();
    ctx.moveTo(ax, ay);
    // A zero-length segment still draws its round caps.
    ctx.lineTo(bx + (ax === bx && ay === by ? 0.01 : 0), by);
    ctx.stroke();
  }

  // A dark edge in the background's hue with a pale core in the tiles' colours, so the line
  // reads over tiles of any colour.
  function line(f, at, s, ox, oy) {
    const ax = f[at + F.sx] * s + ox, ay = f[at + F.sy] * s + oy, bx = f[at + F.ex] * s + ox, by = f[at + F.ey] * s + oy;
    const radius = f[at + F.lineWidth] * 0.5 * s;
    if (radius < 0.25) return;
    const from = colour(f, at), to = colour(f, at, F.er);
    ctx.lineCap = 'round';
    stroke(ax, ay, bx, by, 2 * radius, css(27, 31, 59, Math.round(0.9 * Math.min(from[3], to[3]))));
    stroke(ax, ay, bx, by, 1.1 * radius, gradient(ax, ay, bx, by, lighter(lighter(from)), lighter(lighter(to))));
  }

  function progress(f, at) {
    const play = f[at + F.playTime];
    return play > 0 ? clamp01(f[at + F.age] / play) : 0.5;
  }

  function dot(x, y, radius, c) {
    const r = Math.round(radius);
    if (r < 1 || c[3] === 0) return;
    ctx.fillStyle = fillOf(c);
    ctx.beginPath();
    ctx.arc(Math.round(x - r - 1) + r + 1, Math.round(y - r - 1) + r + 1, r + 0.5, 0, 2 * Math.PI);
    ctx.fill();
  }

  function burst(f, at, s, ox, oy) {
    const t = progress(f, at), out = 1 - (1 - t) * (1 - t);
    const size = Math.max(f[at + F.w], f[at + F.h]) * s;
    const cx = f[at + F.cx] * s + ox, cy = f[at + F.cy] * s + oy;
    const c = withAlpha(colour(f, at), Math.pow(1 - t, 1.3));
    const kSparks = 10;
    for (let i = 0; i < kSparks; ++i) {
      const reach = 0.8 + 0.1 * ((i * 7) % 5), grain = 0.7 + 0.2 * ((i * 3) % 4);
      const a = 2 * Math.PI * i / kSparks + 0.3;
      const far = size * (0.3 + 0.6 * out * reach);
      dot(cx + far * Math.cos(a), cy + far * Math.sin(a), size * 0.075 * grain * (1 - 0.6 * t), c);
      const b = a + Math.PI / kSparks;
      const near = size * (0.2 + 0.42 * out * (1.8 - reach));
      dot(cx + near * Math.cos(b), cy + near * Math.sin(b), size * 0.045 * (1 - 0.5 * t), lighter(c));
    }
  }

  function trail(f, at, s, ox, oy) {
    const t = progress(f, at);
    const size = Math.max(f[at + F.w], f[at + F.h]) * s;
    const cx = f[at + F.cx] * s + ox, cy = f[at + F.cy] * s + oy;
    const base = colour(f, at);
    const kSparks = 6;
    for (let i = 0; i < kSparks; ++i) {
      const k = i / kSparks, sway = Math.sin(2.4 * i + 3 * t);
      dot(cx + size * 0.45 * sway, cy - size * (0.1 + (0.5 + 0.4 * k) * t), size * 0.05 * (1 - 0.4 * k),
          withAlpha(base, (1 - t) * (1 - 0.7 * k)));
    }
  }

  // Coverage falls as (1 - d / r)².
  function glow(f, at, s, ox, oy) {
    const radius = Math.round(Math.max(f[at + F.w], f[at + F.h]) * s * 0.75);
    const c = withAlpha(colour(f, at), 0.7);
    if (radius < 1 || c[3] === 0) return;
    const cx = f[at + F.cx] * s + ox, cy = f[at + F.cy] * s + oy;
    const g = ctx.createRadialGradient(cx, cy, 0, cx, cy, radius);
    for (let k = 0; k <= 8; ++k) {
      const t = k / 8;
      g.addColorStop(t, css(c[0], c[1], c[2], c[3] * (1 - t) * (1 - t)));
    }
    ctx.fillStyle = g;
    ctx.fillRect(cx - radius, cy - radius, 2 * radius, 2 * radius);
  }

  // A pale rim of the tile's colour just outside it, behind it: picked for the chain.
  function ring(f, at, s, ox, oy) {
    const rim = 9 * s;
    const w = f[at + F.w], h = f[at + F.h];
    fillRoundedRect(f[at + F.cx] * s + ox, f[at + F.cy] * s + oy, w * 0.5 * s + rim, h * 0.5 * s + rim,
      0.18 * Math.min(w, h) * s + rim, lighter(lighter(colour(f, at))));
  }

  // The background over the whole canvas; bars a dot pitch wide or more get a faint grid of
  // lighter dots in its hue. Drawn once per fit and colour, then copied.
  function background(c, screen) {
    const width = Module.canvas.width, height = Module.canvas.height;
    if (screen[0] < kBarDotPitch && screen[1] < kBarDotPitch) {
      ctx.fillStyle = css(c[0], c[1], c[2], 255);
      ctx.fillRect(0, 0, width, height);
      return;
    }
    const key = [width, height, ...screen, ...c].join(',');
    if (bars.key !== key) {
      const picture = document.createElement('canvas');
      picture.width = width;
      picture.height = height;
      const main = ctx;
      ctx = picture.getContext('2d');
      ctx.fillStyle = css(c[0], c[1], c[2], 255);
      ctx.fillRect(0, 0, width, height);
      const dotColour = [0, 1, 2].map((i) => c[i] + Math.floor((255 - c[i]) / 6)).concat(255);
      const size = 2 * kBarDotRadius + 2;
      for (let y = kBarDotPitch / 2; y < height; y += kBarDotPitch) {
        for (let x = kBarDotPitch / 2; x < width; x += kBarDotPitch) {
          const inScreen = x > screen[0] - size && x < screen[2] + size && y > screen[1] - size && y < screen[3] + size;
          if (!inScreen) dot(x, y, kBarDotRadius, dotColour);
        }
      }
      ctx = main;
      bars = { key, picture };
    }
    ctx.drawImage(bars.picture, 0, 0);
  }

  // Back to the state outside every clip, which forgets the font set inside one.
  function unclip() {
    ctx.restore();
    ctx.save();
    font = '';
  }

  function draw(items, count, s, ox, oy, lw, lh) {
    if (!ctx) ctx = Module.canvas.getContext('2d', { alpha: false });
    const f = HEAPF32, u = HEAPU32;
    const start = items >> 2;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    // What slides in from off the screen stays out of the bars; a subtree with a box of its own
    // is drawn only inside that box.
    const screen = [Math.round(ox), Math.round(oy), Math.round(ox) + Math.round(lw * s), Math.round(oy) + Math.round(lh * s)];
    // The backdrop is the background's colour: not painted a second time.
    const backdrop = count > 0 && isBackdrop(f, u, start, lw, lh);
    background(backdrop ? colour(f, start) : [0, 0, 0, 255], screen);
    const i32 = HEAP32;
    const kNoClipYet = -2;
    let clip = kNoClipYet, hidden = false;
    ctx.save();
    for (let i = backdrop ? 1 : 0; i < count; ++i) {
      const at = start + i * kWords;
      if (i32[at + F.clip] !== clip) {
        clip = i32[at + F.clip];
        unclip();
        let box = screen;
        if (clip >= 0) {
          box = [Math.max(screen[0], Math.round(f[at + F.clipMinX] * s + ox)), Math.max(screen[1], Math.round(f[at + F.clipMinY] * s + oy)),
            Math.min(screen[2], Math.round(f[at + F.clipMaxX] * s + ox)), Math.min(screen[3], Math.round(f[at + F.clipMaxY] * s + oy))];
        }
        hidden = box[2] <= box[0] || box[3] <= box[1];
        ctx.beginPath();
        ctx.rect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
        ctx.clip();
      }
      // A see-through shade over the whole screen (a panel's) dims the bars as well.
      if (u[at + F.fullWindow] && f[at + F.a] < 1) {
        unclip();
        ctx.fillStyle = css(...colour(f, at));
        ctx.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
        clip = kNoClipYet;  // the next item sets its clip again
        continue;
      }
      if (hidden) continue;
      switch (u[at + F.kind]) {
        case Kind.Shape: shape(f, u, at, s, ox, oy); break;
        case Kind.Icon: icon(f, u, at, s, ox, oy); break;
        case Kind.Text: label(f, u, at, s, ox, oy); break;
        case Kind.Line: line(f, at, s, ox, oy); break;
        case Kind.Burst: burst(f, at, s, ox, oy); break;
        case Kind.Trail: trail(f, at, s, ox, oy); break;
        case Kind.Glow: glow(f, at, s, ox, oy); break;
        case Kind.Ring: ring(f, at, s, ox, oy); break;
      }
    }
    ctx.restore();
    font = '';
    if (++frame % 60 === 0) {
      sweep(tinted);
      sweep(measures);
      sweep(texts);
    }
    if (frame === 1) {
      Module.tarnveltCanvas.firstFrameAt = performance.now();
      performance.mark('tarnvelt-first-frame');
    }
  }

  return { draw, loadIcons, firstFrameAt: null };
})();
