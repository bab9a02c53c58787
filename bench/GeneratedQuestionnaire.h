// A generated questionnaire file for the benchmarks: choose one, choose many, essay and fill-in
// in turn, a page break after every 20th question; with `rules`, a skip rule for every tenth
// question and an e-mail trigger for every 25th.
#pragma once

class QByteArray;

QByteArray generatedQuestionnaire(int questions, bool rules);

// A questionnaire typed as plain text (Windows-1252, CR LF), as the designer opens a .txt file:
// `paragraphs` lines of choose-one, choose-many, fill-in and essay questions in turn, each under
// a "Q." heading and a line of question text and followed by an empty line; about 15 bytes a
// line, so 33 000 lines make some 512 KB. With `sharedHeading` every question is headed
// "Q. Same", else "Q. Q1", "Q. Q2" and so on.
QByteArray plainTextQuestionnaire(int paragraphs, bool sharedHeading);
