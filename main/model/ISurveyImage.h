// What the questionnaire needs of a survey image: its path, by which the questionnaire keeps one
// image per picture, and the take-over of settings from the same image of the previous parse.
// The image class of the answer elements implements it and registers its maker with
// QuestionRegistry.
#pragma once

#include <QString>

class ISurveyImage {
public:
    virtual ~ISurveyImage();

    virtual QString ImagePath() const = 0;
    virtual void AddProperties(ISurveyImage& OldImage) = 0;
};
