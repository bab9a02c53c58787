// A generated questionnaire file for the benchmarks: choose one, choose many, essay and fill-in
// in turn, a page break after every 20th question; with `rules`, a skip rule for every tenth
// question and an e-mail trigger for every 25th.
#pragma once

class QByteArray;

QByteArray generatedQuestionnaire(int questions, bool rules);
