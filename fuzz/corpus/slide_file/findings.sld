VELMORA TX5 FILE FORMATQUORVEX RICHTEXT
<?xml version="1.0" encoding="UTF-8"?>
<richtext version="1">
 <body>
  <p><r b="1">Findings</r></p>
  <p><r>Most respondents answered the survey.</r></p>
 </body>
</richtext>
