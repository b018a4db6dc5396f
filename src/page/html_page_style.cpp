/*
 * Holds the report page's whole style sheet as one string, which PairPageHtml writes into the
 * page's head. The rules for a wide screen come first; a block for screens up to 480 px and one
 * for print then override them. Its selectors rely on the class names that the page's tables and
 * figures carry.
 */
#include "page/html_page_style.hpp"

// The order of the rules matters: the phone block shows svg.narrow with the same selector that
// hides it above, so it wins only by coming later. The wide drawing is hidden just where a narrow
// one stands beside it, so a figure with a single drawing keeps it. Two figure columns need 2 *
// 540 px plus the gap of 2.5rem, 1120 px at 16 px per rem; below that the grid falls to one. In
// print the scroll boxes overflow visibly, since paper cannot scroll, and table heads repeat on
// each sheet.
const char* const kPairPageStyle = R"css(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body {
  margin: 0; background: #ffffff; color: #1a1a1a;
  font: 16px/1.45 "Liberation Sans", Arial, Helvetica, "DejaVu Sans", sans-serif;
}
.page { max-width: 1320px; margin: 0 auto; padding: 1rem clamp(0.75rem, 3vw, 2.5rem) 2rem; }
h1 { font-size: 1.75rem; line-height: 1.2; margin: 0.4rem 0 0.3rem; overflow-wrap: anywhere; }
h2 {
  font-size: 1.2rem; margin: 1.8rem 0 0.6rem; padding-bottom: 0.2rem;
  border-bottom: 1px solid #c8c8c8;
}
h3 { font-size: 1rem; margin: 1.2rem 0 0.4rem; }
p { margin: 0.3rem 0; }
.facts, .note, figcaption { color: #4a4a4a; }
.note, figcaption { font-size: 0.9rem; }
.flag { color: #8a0b1f; }
.summary { display: flex; flex-wrap: wrap; align-items: flex-start; gap: 0.5rem 3rem; }
.summary > div { max-width: 100%; overflow-x: auto; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; margin: 0.2rem 0 0.4rem; }
caption { text-align: left; font-weight: bold; padding: 0 0 0.3rem; }
th, td { padding: 0.22rem 0.6rem; text-align: right; white-space: nowrap; border-bottom: 1px solid #e6e6e6; }
thead th { border-bottom: 1.5px solid #8c8c8c; font-weight: bold; vertical-align: bottom; }
th[scope="row"], td.text { text-align: left; }
th[scope="row"] { font-weight: normal; }
td.unit { text-align: left; color: #4a4a4a; padding-left: 0.2rem; }
td.sigma, th.sigma { text-align: left; padding-left: 0.2rem; }
th.label { text-align: left; }
ul.flags { margin: 0.3rem 0; padding-left: 1.2rem; }
tr.excluded td { color: #8a0b1f; }
.figures {
  display: grid; gap: 1.2rem 2.5rem; align-items: start;
  grid-template-columns: repeat(auto-fit, minmax(min(100%, 540px), 1fr));
}
figure { margin: 0; }
figure svg { display: block; width: 100%; max-width: 640px; height: auto; }
figure.corner-plot svg { max-width: 792px; }
figure svg.narrow { display: none; }
footer { margin-top: 2.2rem; color: #4a4a4a; font-size: 0.85rem; border-top: 1px solid #c8c8c8; padding-top: 0.5rem; }
@media screen and (max-width: 480px) {
  body { font-size: 15px; }
  h1 { font-size: 1.45rem; }
  th, td { padding: 0.2rem 0.35rem; }
  /* A figure drawn in a narrow layout too shows that one, at about its own
     size, so that its text stays legible. */
  figure:has(> svg.narrow) > svg:not(.narrow) { display: none; }
  figure svg.narrow { display: block; }
}
@media print {
  @page { size: A4; margin: 14mm 12mm 16mm; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  body { font-size: 9.5pt; }
  .page { max-width: none; padding: 0; }
  h1 { font-size: 16pt; }
  h2 { font-size: 12pt; margin-top: 5mm; break-after: avoid; }
  h3 { break-after: avoid; }
  .summary { gap: 0 8mm; }
  .figures { display: block; }
  figure { break-inside: avoid; margin: 0 0 5mm; }
  figure svg { width: 15.5cm; max-width: 100%; }
  .scroll { overflow: visible; }
  table { break-inside: auto; }
  table.elements, table.fit, table.motion { break-inside: avoid; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  th, td { padding: 0.12rem 0.45rem; }
}
)css";
