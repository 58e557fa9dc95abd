<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>OptionsReport</name>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>After the listed bad lines: how many more were not listed.</extracomment>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormPropose</name>
    <message numerus="yes">
        <source>%n lesson(s) proposed in %1.</source>
        <extracomment>After &quot;Propose&quot;: how many lessons got proposed marks, and from which voice file.</extracomment>
        <translation>
            <numerusform>%n lesson proposed in %1.</numerusform>
            <numerusform>%n lessons proposed in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Marks of %n lesson(s) stored; &quot;PrjQVL.ini&quot; writes them.</source>
        <extracomment>After &quot;Apply&quot;: the lessons whose marks went into the lesson table, which the button &quot;PrjQVL.ini&quot; (a file name, kept as it is) writes to disk.</extracomment>
        <translation>
            <numerusform>Marks of %n lesson stored; &quot;PrjQVL.ini&quot; writes them.</numerusform>
            <numerusform>Marks of %n lessons stored; &quot;PrjQVL.ini&quot; writes them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qvl::ProgressWindow</name>
    <message numerus="yes">
        <source>%n sentence(s) due for review today</source>
        <extracomment>How many sentences the review schedule asks to practise today.</extracomment>
        <translation>
            <numerusform>%n sentence due for review today</numerusform>
            <numerusform>%n sentences due for review today</numerusform>
        </translation>
    </message>
</context>
</TS>
