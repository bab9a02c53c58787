// The rows (topics) of a matrix question, with the width of the topic column and whether its
// texts may wrap.
//
// File element "TopicList" with the attributes width (percent; 20 when missing or empty) and
// wrap ("True"/"False"; true when missing or empty), then one "Topic" child per row text.
#pragma once

#include "host/CoreCollection.h"
#include "host/xml/XmlDocument.h"

#include <cstdint>
#include <memory>

class TopicList {
public:
    // The row texts in order, without keys; created empty when first read. A matrix question
    // shares the collection as its Topics.
    const std::shared_ptr<CoreCollection>& Topics();
    void setTopics(std::shared_ptr<CoreCollection> topics) { mTopics = std::move(topics); }
    int16_t Width = 0; // 0 leaves the matrix its default
    bool Wrap = false;

    // Reads the TopicList element itself; other children than Topic are passed over. A width or
    // wrap that does not convert is reported as "TopicList.XmlLoad" and leaves that setting and
    // the ones after it at their defaults; the topics are read all the same. Linear in the
    // element.
    void XmlLoad(const ::XmlNode& XmlElement);
    // A new TopicList element; the null node after a failure reported as "TopicList.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc);
    // Takes Width and Wrap over from the list of the previous parse; the topics stay as parsed.
    void AddProperties(const TopicList& OldTopicList);

private:
    std::shared_ptr<CoreCollection> mTopics;
};
