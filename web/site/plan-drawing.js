// The Plan view's drawing of a region, as plain SVG in the page's own pixels so that its text
// stays as large as the page's small print at any width: the layers of the planner's layout run
// from the top (yours) down, territories are boxes with their names and troops in their side's
// colour, borders are thin lines, the plan's attacks arrows, and each territory of theirs is
// shaded by its chance of being taken; a turn being played shows its next roll as one arrow.
import { number } from './language.js';

const svgNamespace = 'http://www.w3.org/2000/svg';
const layerHeight = 104;
const nodeHeight = 62;
const margin = 8;
const fontSize = 14;

function element(name, attributes = {}, text) {
  const node = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// Fits each text drawn into its box: a little too wide, it is narrowed at the same height;
// much too wide, it is cut with an ellipsis first (the box's title holds the whole name).
function fitTexts(svg) {
  for (const text of svg.querySelectorAll('text[data-room]')) {
    const room = Number(text.dataset.room);
    const whole = text.textContent;
    for (let keep = whole.length - 1; text.getComputedTextLength() > 1.3 * room && keep > 1; --keep) {
      text.textContent = `${whole.slice(0, keep)}…`;
    }
    if (text.getComputedTextLength() > room) {
      text.setAttribute('textLength', room);
      text.setAttribute('lengthAdjust', 'spacingAndGlyphs');
    }
  }
}

// Where the line from a box's centre towards (dx, dy) leaves the box.
function edge(box, dx, dy) {
  const scale = Math.min(dx === 0 ? Infinity : box.width / 2 / Math.abs(dx),
    dy === 0 ? Infinity : box.height / 2 / Math.abs(dy));
  return { x: box.x + dx * scale, y: box.y + dy * scale };
}

// A border or an arrow between two boxes: straight between layers and between neighbours in
// one, bowed around the boxes between two others of one layer.
function linkPath(from, to, bow) {
  if (from.layer !== to.layer || Math.abs(from.slot - to.slot) === 1) {
    const start = edge(from, to.x - from.x, to.y - from.y);
    const end = edge(to, from.x - to.x, from.y - to.y);
    return `M${start.x.toFixed(1)},${start.y.toFixed(1)} L${end.x.toFixed(1)},${end.y.toFixed(1)}`;
  }
  const y = from.y + bow * (nodeHeight / 2);
  const lift = bow * (nodeHeight / 2 + 10 + Math.abs(to.x - from.x) / 8);
  return `M${from.x.toFixed(1)},${y.toFixed(1)} Q${((from.x + to.x) / 2).toFixed(1)},${(from.y + lift).toFixed(1)} ` +
    `${to.x.toFixed(1)},${y.toFixed(1)}`;
}

/// Draws `region` (the module's drawing: territories with their places, borders by index) into
/// `figure`, `width` pixels wide, with the plan of `answer` when there is one: {steps: [{territory,
/// from}] by name, placement: {name: troops added}, taken: [chance by index], takenText: [...]},
/// or with the next roll of a turn being played: {next: {from, to} by index, or null}.
/// `label` is the drawing's text alternative.
export function drawRegion(figure, region, answer, width, label) {
  const territories = region.territories;
  const layers = Math.max(...territories.map((t) => t.layer)) + 1;
  const slots = new Map();
  for (const t of territories) slots.set(t.layer, (slots.get(t.layer) ?? 0) + 1);
  const widest = Math.max(...slots.values());
  const nodeWidth = Math.min(150, Math.floor((width - 2 * margin) / widest) - 8);
  const height = layers * layerHeight + 2 * margin;
  const boxes = territories.map((t) => ({
    x: margin + t.across * (width - 2 * margin),
    y: margin + (t.layer + 0.5) * layerHeight,
    width: nodeWidth,
    height: nodeHeight,
    layer: t.layer,
    slot: t.slot,
  }));

  const svg = element('svg', {
    viewBox: `0 0 ${width} ${height}`, width, height, role: 'img', 'aria-label': label,
  });
  const defs = element('defs');
  // Each drawing its own arrowhead: a reference to another drawing's, hidden, draws none.
  const arrowhead = `${figure.id}-arrowhead`;
  const marker = element('marker', {
    id: arrowhead, viewBox: '0 0 10 10', refX: 9, refY: 5,
    markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse',
  });
  marker.append(element('path', { d: 'M0,0 L10,5 L0,10 z', class: 'arrowhead' }));
  defs.append(marker);
  svg.append(defs);

  const index = new Map(territories.map((t, i) => [t.name, i]));
  region.borders.forEach(([a, b], k) => {
    svg.append(element('path', { class: 'border', d: linkPath(boxes[a], boxes[b], k % 2 ? 1 : -1) }));
  });
  for (const step of answer?.steps ?? []) {
    const from = index.get(step.from);
    const to = index.get(step.territory);
    if (from === undefined || to === undefined) continue;
    svg.append(element('path', {
      class: 'attack', d: linkPath(boxes[from], boxes[to], boxes[from].x < boxes[to].x ? -1 : 1),
      'marker-end': `url(#${arrowhead})`,
    }));
  }
  const next = answer?.next;
  if (next) {
    svg.append(element('path', {
      class: 'attack next', d: linkPath(boxes[next.from], boxes[next.to], boxes[next.from].x < boxes[next.to].x ? -1 : 1),
      'marker-end': `url(#${arrowhead})`,
    }));
  }

  territories.forEach((t, i) => {
    const box = boxes[i];
    const marked = next && (i === next.from || i === next.to) ? ' next' : '';
    const group = element('g', { class: (t.yours ? 'territory yours' : 'territory theirs') + marked });
    group.append(element('title', {}, t.name));
    const shape = element('rect', {
      x: (box.x - nodeWidth / 2).toFixed(1), y: (box.y - nodeHeight / 2).toFixed(1),
      width: nodeWidth, height: nodeHeight, rx: 6,
    });
    if (!t.yours && answer?.taken) shape.style.fillOpacity = (0.04 + 0.18 * answer.taken[i]).toFixed(3); // keeps the troops' text at 4.5:1
    group.append(shape);
    const line = (k) => ({ x: box.x.toFixed(1), y: (box.y - nodeHeight / 2 + 17 + 18 * k).toFixed(1), 'data-room': nodeWidth - 6 });
    group.append(element('text', { ...line(0), class: 'name' }, t.name));
    const added = answer?.placement?.[t.name] ?? 0; // theirs too, in the hold answer
    group.append(element('text', { ...line(1), class: 'troops' }, added > 0 ? `${number(t.troops)} +${number(added)}` : number(t.troops)));
    if (!t.yours && answer?.takenText) group.append(element('text', { ...line(2), class: 'taken' }, answer.takenText[i]));
    svg.append(group);
  });
  figure.replaceChildren(svg);
  fitTexts(svg);
}
