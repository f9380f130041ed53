// The bands around the picture, linked into pomelo.js beside PageLibrary.js. Where the screen is
// not 2:3, the page shows the picture's edges carried on to the screen's edges (index.html lays
// the bands out): the top edge's colour above the picture and beside it, the bottom edge's below
// it and beside the strip that colour covers at the bottom (the banner's). So on a tall phone
// the sky or the paper goes on up to the notch, and the banner sits on the bottom band instead of
// floating above a dark one.
//
// Each frame follows the drawing: a fill or an image across the whole width that covers an
// edge's row paints that edge (a translucent one blends in, as on the canvas). An image gives
// the commonest colour of its own pixels on that row, so that a sun's glow or a leaf crossing the
// edge does not become the band. A frame with an image still on its way changes nothing: it is
// not yet the scene.

mergeInto(LibraryManager.library, {
  $PomeloBands: {
    top: [0, 0, 0],
    bottom: [0, 0, 0],
    run: 0,         // how far up from the bottom edge its colour covers, as a part of the height
    shown: '',      // the edges the page shows, as the CSS they were given in

    begin: function() {
      // The canvas starts each frame black, all over.
      PomeloBands.top = [0, 0, 0];
      PomeloBands.bottom = [0, 0, 0];
      PomeloBands.run = 1;
    },

    fill: function(x, y, width, height, r, g, b, a) {
      if (!PomeloBands.acrossWidth(x, width)) return;
      if (y <= 0 && y + height > 0) PomeloBands.blend(PomeloBands.top, [r, g, b, a]);
      if (y < 480 && y + height >= 480) {
        PomeloBands.blend(PomeloBands.bottom, [r, g, b, a]);
        if (a === 255) PomeloBands.run = Math.min(1, (480 - Math.max(0, y)) / 480);
      }
    },

    // `raster` is the image as drawn, in device pixels, at (x, y, width, height) in points.
    image: function(raster, x, y, width, height) {
      if (!PomeloBands.acrossWidth(x, width)) return;
      var columns = [Math.max(0, Math.floor(-x / width * raster.width)),
                     Math.min(raster.width, Math.ceil((320 - x) / width * raster.width))];
      if (y <= 0 && y + height > 0) {
        var topRow = Math.min(raster.height - 1, Math.floor(-y / height * raster.height));
        PomeloBands.blend(PomeloBands.top, PomeloBands.commonest(raster, topRow, columns));
      }
      if (y < 480 && y + height >= 480) {
        var bottomRow = Math.max(0, Math.ceil((480 - y) / height * raster.height) - 1);
        var colour = PomeloBands.commonest(raster, bottomRow, columns);
        PomeloBands.blend(PomeloBands.bottom, colour);
        if (colour[3] === 255) PomeloBands.run = 0;
      }
    },

    end: function(complete) {
      if (!complete) return;
      var css = function(c) {
        return 'rgb(' + Math.round(c[0]) + ',' + Math.round(c[1]) + ',' + Math.round(c[2]) + ')';
      };
      var top = css(PomeloBands.top);
      var bottom = css(PomeloBands.bottom);
      var run = PomeloBands.run.toFixed(4);
      var shown = top + ' ' + bottom + ' ' + run;
      if (shown === PomeloBands.shown) return;
      PomeloBands.shown = shown;
      var style = document.documentElement.style;
      style.setProperty('--edge-top', top);
      style.setProperty('--edge-bottom', bottom);
      style.setProperty('--edge-bottom-run', run);
      // The browser's own bar, where it draws one, goes on from the top band.
      var bar = document.querySelector('meta[name="theme-color"]');
      if (bar) bar.setAttribute('content', top);
    },

    acrossWidth: function(x, width) {
      return x <= 0.5 && x + width >= 319.5;
    },

    blend: function(edge, colour) {
      var alpha = colour[3] / 255;
      for (var i = 0; i < 3; ++i) edge[i] = colour[i] * alpha + edge[i] * (1 - alpha);
    },

    // The commonest colour, as [r, g, b, a], of one row of a raster between two columns. Read
    // once for each raster and row: a raster is made once for each size it is shown at.
    commonest: function(raster, row, columns) {
      var key = row + ' ' + columns[0] + ' ' + columns[1];
      raster.pomeloRows = raster.pomeloRows || {};
      if (raster.pomeloRows[key]) return raster.pomeloRows[key];
      var best = [0, 0, 0, 0];
      if (columns[1] > columns[0]) {
        var data = raster.getContext('2d')
                       .getImageData(columns[0], row, columns[1] - columns[0], 1).data;
        var counts = new Map();
        var bestCount = 0;
        for (var i = 0; i < data.length; i += 4) {
          var packed =
              ((data[i] << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3]) >>> 0;
          var count = (counts.get(packed) || 0) + 1;
          counts.set(packed, count);
          if (count > bestCount) {
            bestCount = count;
            best = [data[i], data[i + 1], data[i + 2], data[i + 3]];
          }
        }
      }
      raster.pomeloRows[key] = best;
      return best;
    }
  }
});
