// Export program of a report window: every column of the report's rows, headed by its field
// name, into a spreadsheet. Copy and change it to export other columns or headings:
//   rows.columns            the field names
//   rows.each(function (r) { … r.ctmno … })   each row, from the first
//   values.layout, values.firstPage, values.lastPage
//   sheet(table)            writes the rows (the first one the heading) and opens them
var table = [rows.columns];
rows.each(function(r) { table.push(rows.columns.map(function(c) { return r[c]; })); });
sheet(table);
