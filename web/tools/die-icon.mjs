// Writes the red die as PNG files of the given sizes: node die-icon.mjs FOLDER 192 512 ...
// The die is the program's 16 x 16 icon, each of its pixels scaled up to a square.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

const side = 16;
function isDieCorner(x, y) {
  return (x === 1 || x === 14) && (y === 1 || y === 14);
}
function isPip(x, y) {
  const inColumn = [4, 10].some((c) => x === c || x === c + 1);
  const inRow = [3, 7, 11].some((r) => y === r || y === r + 1);
  return inColumn && inRow;
}
function dieColour(x, y) {
  if (x < 1 || x > 14 || y < 1 || y > 14 || isDieCorner(x, y)) return [0, 0, 0, 0];
  return isPip(x, y) ? [255, 255, 255, 255] : [204, 0, 0, 255];
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}
export function diePng(size) {
  const rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + size * 4);
    for (let x = 0; x < size; ++x) {
      const colour = dieColour(Math.floor((x * side) / size), Math.floor((y * side) / size));
      Buffer.from(colour).copy(row, 1 + x * 4);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const [folder, ...sizes] = process.argv.slice(2);
for (const size of sizes) {
  writeFileSync(path.join(folder, `icon-${size}.png`), diePng(Number(size)));
}
