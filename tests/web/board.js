// What the web tests know of the board: 5 columns of 8, slot = column × 8 + row.
'use strict';

// The slot's neighbours, diagonals included.
function neighbours(slot) {
  const column = Math.floor(slot / 8), row = slot % 8, out = [];
  for (let dc = -1; dc <= 1; ++dc) {
    for (let dr = -1; dr <= 1; ++dr) {
      const c = column + dc, r = row + dr;
      if ((dc || dr) && c >= 0 && c < 5 && r >= 0 && r < 8) out.push(c * 8 + r);
    }
  }
  return out;
}

module.exports = { neighbours };
