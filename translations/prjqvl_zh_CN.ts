<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CourseLauncher</name>
    <message>
        <source>Cannot open the course folder &quot;%1&quot;. %2</source>
        <extracomment>An error box: the folder (%1) cannot be used; %2 is the system&apos;s reason.</extracomment>
        <translation>无法打开课程文件夹“%1”。%2</translation>
    </message>
</context>
<context>
    <name>Dictation</name>
    <message>
        <source>Type the sentence you heard, then Enter</source>
        <extracomment>Shown greyed in the empty dictation line under the text panes.</extracomment>
        <translation>输入你听到的句子，然后按回车</translation>
    </message>
    <message>
        <source>Dictation needs the lesson&apos;s sentences.</source>
        <extracomment>A note over the text area: dictation was asked for with no sentences known.</extracomment>
        <translation>听写需要本课的句子。</translation>
    </message>
    <message>
        <source>The lesson&apos;s text does not say what each sentence heard is: no dictation.</source>
        <extracomment>A note: the English text&apos;s sentences do not match the sentences heard.</extracomment>
        <translation>本课课文与听到的句子对不上，无法听写。</translation>
    </message>
    <message>
        <source>Lesson: %1 %</source>
        <extracomment>Beside the dictation line at the lesson&apos;s end: its score in percent (90 px).</extracomment>
        <translation>本课：%1 %</translation>
    </message>
    <message>
        <source>The lesson&apos;s dictation is done.</source>
        <extracomment>Under the dictation line when the lesson&apos;s last sentence is done.</extracomment>
        <translation>本课听写完成。</translation>
    </message>
    <message>
        <source>%1 %</source>
        <extracomment>Beside the dictation line: the share of the sentence&apos;s words typed right.</extracomment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Enter: the next sentence.</source>
        <extracomment>A note after a check that passed; the key name stays as it is.</extracomment>
        <translation>回车：下一句。</translation>
    </message>
    <message>
        <source>Ctrl+R: hear it again; Tab: the next word.</source>
        <extracomment>A note after a check below the pass; the key names stay as they are.</extracomment>
        <translation>Ctrl+R：再听一遍；Tab：提示下一个词。</translation>
    </message>
    <message>
        <source>No sentence is being heard.</source>
        <extracomment>A note: K was pressed where no sentence is being heard.</extracomment>
        <translation>当前没有在听的句子。</translation>
    </message>
    <message>
        <source>Sentence %1 comes back in the review.</source>
        <extracomment>A note after K: the sentence (its number in the lesson) is under review.</extracomment>
        <translation>第 %1 句将出现在复习中。</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <extracomment>An error: the file %1 cannot be written; %2 is the system&apos;s reason.</extracomment>
        <translation>无法创建文件“%1”。%2</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <extracomment>An error: the file %1 cannot be read; %2 is the system&apos;s reason.</extracomment>
        <translation>无法打开文件“%1”。%2</translation>
    </message>
    <message>
        <source>Cannot open voice file &quot;%1&quot;: %2</source>
        <extracomment>An error: the voice file (recording) %1 cannot be played; %2 says why.</extracomment>
        <translation>无法打开录音文件“%1”：%2</translation>
    </message>
    <message>
        <source>No MCI device open</source>
        <extracomment>An error: an action needs the voice file and none is open (playback device, in older words).</extracomment>
        <translation>没有打开的录音文件</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>File name too long</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <extracomment>A system&apos;s reason, after an error naming a file.</extracomment>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>It could not be read when the program started</source>
        <extracomment>Why the lesson table&apos;s file is not written over: it could not be read at start.</extracomment>
        <translation>程序启动时无法读取它</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <extracomment>Why a voice file cannot be played: its name is a folder&apos;s.</extracomment>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>not an MP3 file</source>
        <extracomment>Why a voice file cannot be played: it holds no MP3 sound.</extracomment>
        <translation>不是 MP3 文件</translation>
    </message>
    <message>
        <source>the sound server is no longer there</source>
        <extracomment>Why playback stopped: the desktop&apos;s sound service went away.</extracomment>
        <translation>声音服务器已不在</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <extracomment>Why a voice file cannot be played: it was being written (copied over) as it opened.</extracomment>
        <translation>读取期间文件被改动了</translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>Open course folder</source>
        <extracomment>The caption of the folder chooser for a course folder.</extracomment>
        <translation>打开课程文件夹</translation>
    </message>
</context>
<context>
    <name>LessonLabels</name>
    <message>
        <source>Lesson %1</source>
        <extracomment>An entry of the lesson list: the lesson&apos;s number, when it has no title to show.</extracomment>
        <translation>第 %1 课</translation>
    </message>
    <message>
        <source>Quorvel English Book %1 Lesson %2</source>
        <extracomment>The heading of the lesson being studied: the book&apos;s number (1 to 4) and the lesson&apos;s number as its text files are numbered (&quot;07&quot;, &quot;009&quot;).</extracomment>
        <translation>Quorvel 英语第 %1 册 第 %2 课</translation>
    </message>
</context>
<context>
    <name>ListenAndDictate</name>
    <message>
        <source>The text is in view: &quot;Blind&quot; (B) hides it.</source>
        <extracomment>A note: T shows a hidden sentence, but the text is not hidden; &quot;Blind&quot; is the box.</extracomment>
        <translation>课文正显示着：“盲听”（B）可以隐藏它。</translation>
    </message>
    <message>
        <source>The text does not say what this sentence is.</source>
        <extracomment>A note: T was pressed on a sentence the text has no words for.</extracomment>
        <translation>课文中找不到这一句。</translation>
    </message>
</context>
<context>
    <name>NoCourseNotice</name>
    <message>
        <source>Open course folder…</source>
        <extracomment>A button shown when the folder holds no course: opens a folder chooser.</extracomment>
        <translation>打开课程文件夹…</translation>
    </message>
    <message>
        <source>There is no course in the folder &quot;%1&quot;.

A course folder holds the lessons&apos; voice files (*.mp3), the lesson table prjqvl.ini and the book folders qvl1 to qvl4. Open the folder where your course is.</source>
        <extracomment>Shown in place of the texts when the folder (%1) holds no course; the file and folder names stay as they are.</extracomment>
        <translation>文件夹“%1”中没有课程。

课程文件夹中有各课的录音文件（*.mp3）、课程表 prjqvl.ini 以及各册的文件夹 qvl1 至 qvl4。请打开你的课程所在的文件夹。</translation>
    </message>
</context>
<context>
    <name>OptionsReport</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <extracomment>A bad line of the lesson table: the text %1 is no whole number.</extracomment>
        <translation>“%1”不是有效的整数值</translation>
    </message>
    <message>
        <source>book %1, slot %2 names no lesson</source>
        <extracomment>A bad line of the lesson table: its book and place numbers name no lesson.</extracomment>
        <translation>第 %1 册第 %2 格不对应任何课</translation>
    </message>
    <message>
        <source>a Ctrl-Z byte ends the file here; the rest of it was not read</source>
        <extracomment>A bad line of the lesson table: a Ctrl-Z byte (end of file, in older systems) ends the file inside it.</extracomment>
        <translation>文件在此处被 Ctrl-Z 字节结束；其余部分未读取</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <extracomment>One bad line of the lesson table: its number (%1) and what is wrong (%2).</extracomment>
        <translation>第 %1 行：%2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>After the listed bad lines: how many more were not listed.</extracomment>
        <translation>
            <numerusform>另有 %n 行</numerusform>
        </translation>
    </message>
    <message>
        <source>book %1, slot %2 is given again on line %3, which counts</source>
        <extracomment>A line of the lesson table that a later line (number %3) overrides: both name book %1, place %2; the later one counts, so this one is not written back.</extracomment>
        <translation>第 %1 册第 %2 格在第 %3 行再次出现，以该行为准</translation>
    </message>
    <message>
        <source>no voice file, so the line is not written back</source>
        <extracomment>A line of the lesson table without a voice file: it is read, but such a lesson has no line when the table is written.</extracomment>
        <translation>没有语音文件，因此该行不会写回</translation>
    </message>
    <message>
        <source>These lines of &quot;%1&quot; could not be read or will not be written back; the old file is kept as &quot;%2&quot; when the lesson table is next written.</source>
        <extracomment>An error box on start: lines of the lesson table&apos;s file (%1) were skipped or will not be written again; the old file is kept under the name %2 before the next write.</extracomment>
        <translation>“%1”中的以下各行无法读取或不会写回；下次写入课程表时，旧文件将保留为“%2”。</translation>
    </message>
</context>
<context>
    <name>PracticeStrip</name>
    <message>
        <source>|◀</source>
        <extracomment>A 24 px button of the practice strip: to the previous sentence.</extracomment>
        <translation>|◀</translation>
    </message>
    <message>
        <source>Previous sentence (Ctrl+Left)</source>
        <extracomment>The tooltip of &quot;|◀&quot;; the key in brackets stays as it is.</extracomment>
        <translation>上一句（Ctrl+Left）</translation>
    </message>
    <message>
        <source>↺</source>
        <extracomment>A 24 px button: the current sentence again from its start.</extracomment>
        <translation>↺</translation>
    </message>
    <message>
        <source>Repeat the sentence from its start (R)</source>
        <extracomment>The tooltip of &quot;↺&quot;; the key in brackets stays as it is.</extracomment>
        <translation>从头重复这一句（R）</translation>
    </message>
    <message>
        <source>▶|</source>
        <extracomment>A 24 px button of the practice strip: to the next sentence.</extracomment>
        <translation>▶|</translation>
    </message>
    <message>
        <source>Next sentence (Ctrl+Right)</source>
        <extracomment>The tooltip of &quot;▶|&quot;; the key in brackets stays as it is.</extracomment>
        <translation>下一句（Ctrl+Right）</translation>
    </message>
    <message>
        <source>Loop</source>
        <extracomment>A 38 px toggle button: loops the current sentence while down.</extracomment>
        <translation>循环</translation>
    </message>
    <message>
        <source>Loop the sentence (L)</source>
        <extracomment>The tooltip of &quot;Loop&quot;; the key in brackets stays as it is.</extracomment>
        <translation>单句循环（L）</translation>
    </message>
    <message>
        <source>Follow</source>
        <extracomment>A check box beside &quot;Loop&quot;: the sentence loop moves along with the learner&apos;s steps.</extracomment>
        <translation>跟随</translation>
    </message>
    <message>
        <source>The sentence loop moves to the sentence you step to</source>
        <extracomment>The tooltip of &quot;Follow&quot;.</extracomment>
        <translation>单句循环随你切换到的句子移动</translation>
    </message>
    <message>
        <source>Shadow</source>
        <extracomment>A check box: shadowing on (hear a sentence, then repeat it aloud in a pause).</extracomment>
        <translation>跟读</translation>
    </message>
    <message>
        <source>Shadowing: each sentence, then a pause to say it after (S)</source>
        <extracomment>The tooltip of &quot;Shadow&quot;; the key in brackets stays as it is.</extracomment>
        <translation>跟读：每句播放后停顿，让你跟着说（S）</translation>
    </message>
    <message>
        <source>∞</source>
        <extracomment>The last choice of how often each sentence is heard: until the learner steps on.</extracomment>
        <translation>∞</translation>
    </message>
    <message>
        <source>How many times each sentence is heard (∞: until you go on)</source>
        <extracomment>The tooltip of the box with the number of hearings.</extracomment>
        <translation>每句听几遍（∞：直到你继续）</translation>
    </message>
    <message>
        <source>no pause</source>
        <extracomment>Shadowing: no pause after each hearing of a sentence.</extracomment>
        <translation>不停顿</translation>
    </message>
    <message>
        <source>The pause after each pass, in lengths of the sentence</source>
        <extracomment>The tooltip of the box of pause lengths.</extracomment>
        <translation>每遍之后的停顿，以句子的长度计</translation>
    </message>
    <message>
        <source>one speed</source>
        <extracomment>Shadowing: every hearing at the chosen speed.</extracomment>
        <translation>单一速度</translation>
    </message>
    <message>
        <source>0.75→1</source>
        <extracomment>Shadowing: the first hearing at 0.75×, then full speed.</extracomment>
        <translation>0.75→1</translation>
    </message>
    <message>
        <source>0.5→0.75→1</source>
        <extracomment>Shadowing: hearings at 0.5×, 0.75×, then full speed.</extracomment>
        <translation>0.5→0.75→1</translation>
    </message>
    <message>
        <source>The speeds of the first passes</source>
        <extracomment>The tooltip of the box of speed ladders.</extracomment>
        <translation>前几遍的速度</translation>
    </message>
    <message>
        <source>The pass being heard</source>
        <extracomment>The tooltip of the count &quot;2/3&quot;: which hearing of the sentence is playing.</extracomment>
        <translation>正在听的遍数</translation>
    </message>
    <message>
        <source>?</source>
        <extracomment>A 17 px button of the practice strip: shows the key map. One character.</extracomment>
        <translation>?</translation>
    </message>
    <message>
        <source>Keys (F1)</source>
        <extracomment>The tooltip of &quot;?&quot;; the key in brackets stays as it is.</extracomment>
        <translation>按键（F1）</translation>
    </message>
    <message>
        <source>×</source>
        <extracomment>The suffix of the speed box, as &quot;1.00×&quot; (times the normal speed).</extracomment>
        <translation>×</translation>
    </message>
    <message>
        <source>Listening speed</source>
        <extracomment>The tooltip of the speed box beside &quot;AMT&quot;.</extracomment>
        <translation>听力速度</translation>
    </message>
    <message>
        <source>%1/∞</source>
        <extracomment>Shadowing: the hearing now playing (%1), of as many as the learner wants.</extracomment>
        <translation>%1/∞</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <extracomment>Shadowing: the hearing now playing (%1) of how many (%2), as &quot;2/3&quot;.</extracomment>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>No voice file is open.</source>
        <extracomment>The practice note when an action needs sound and no voice file is open.</extracomment>
        <translation>没有打开录音文件。</translation>
    </message>
    <message>
        <source>The sentences are not known yet: the voice file is still being analysed.</source>
        <extracomment>The practice note after a sentence step while the voice file&apos;s pauses are still being found.</extracomment>
        <translation>句子尚未确定：录音文件还在分析中。</translation>
    </message>
    <message>
        <source>No sentences were found in this lesson.</source>
        <extracomment>The practice note after a sentence step in a lesson where no speech was found.</extracomment>
        <translation>本课中没有找到句子。</translation>
    </message>
    <message>
        <source>This is the lesson&apos;s first sentence.</source>
        <extracomment>The practice note after &quot;|◀&quot; on the lesson&apos;s first sentence: none before it.</extracomment>
        <translation>这是本课的第一句。</translation>
    </message>
    <message>
        <source>This is the lesson&apos;s last sentence.</source>
        <extracomment>The practice note after &quot;▶|&quot; on the lesson&apos;s last sentence: none after it.</extracomment>
        <translation>这是本课的最后一句。</translation>
    </message>
    <message>
        <source>pause ×½</source>
        <extracomment>Shadowing: a pause half as long as the sentence.</extracomment>
        <translation>停顿 ×½</translation>
    </message>
    <message>
        <source>pause ×1</source>
        <extracomment>Shadowing: a pause as long as the sentence.</extracomment>
        <translation>停顿 ×1</translation>
    </message>
    <message>
        <source>pause ×1½</source>
        <extracomment>Shadowing: a pause one and a half times the sentence.</extracomment>
        <translation>停顿 ×1½</translation>
    </message>
    <message>
        <source>pause ×2</source>
        <extracomment>Shadowing: a pause twice as long as the sentence.</extracomment>
        <translation>停顿 ×2</translation>
    </message>
    <message>
        <source>The sentences come from the pauses alone: the lesson has no English text.</source>
        <extracomment>The practice note when a lesson is chosen whose English text is missing or empty: its sentences are found from the recording&apos;s pauses only.</extracomment>
        <translation>句子仅由停顿划分：本课没有英文课文。</translation>
    </message>
    <message>
        <source>The sentences come from the pauses alone: the English text does not fit the sound.</source>
        <extracomment>The practice note when a lesson&apos;s English text is far longer or shorter than its recording: its sentences are found from the recording&apos;s pauses only.</extracomment>
        <translation>句子仅由停顿划分：英文课文与录音对不上。</translation>
    </message>
    <message>
        <source>Blind</source>
        <extracomment>A 50 px box of the practice strip: listening without the text in view.</extracomment>
        <translation>盲听</translation>
    </message>
    <message>
        <source>Listen without the text: a bar for each sentence (B; T shows the one heard)</source>
        <extracomment>The tooltip of &quot;Blind&quot;; the keys in brackets stay as they are.</extracomment>
        <translation>不看课文听：每句显示为一条横条（B；T 显示正在听的句子）</translation>
    </message>
    <message>
        <source>Dictation</source>
        <extracomment>A 58 px button of the practice strip: type what you hear.</extracomment>
        <translation>听写</translation>
    </message>
    <message>
        <source>Type each sentence you hear and see what you missed (D)</source>
        <extracomment>The tooltip of &quot;Dictation&quot;; the key stays as it is.</extracomment>
        <translation>输入听到的每一句，看看漏了什么（D）</translation>
    </message>
    <message>
        <source>Progress</source>
        <extracomment>A 58 px button of the practice strip: opens the Progress window.</extracomment>
        <translation>学习进度</translation>
    </message>
    <message>
        <source>What you have done: minutes, scores, sentences due (P)</source>
        <extracomment>The tooltip of &quot;Progress&quot;; the key stays as it is.</extracomment>
        <translation>你的学习记录：分钟数、得分、待复习的句子（P）</translation>
    </message>
    <message>
        <source>No course is open: open your course folder first (Ctrl+O).</source>
        <extracomment>The practice note after &quot;Play&quot;, &quot;Pause&quot; or Space in a folder that holds no course.</extracomment>
        <translation>没有打开课程：请先打开你的课程文件夹（Ctrl+O）。</translation>
    </message>
    <message>
        <source>This lesson has no marks yet, so it plays from the start of its voice file. &quot;Propose&quot; in Datum Setting (&quot;Set&quot;) can find them.</source>
        <extracomment>The practice note on choosing a lesson without start and end marks: it plays from the start of its voice file. &quot;Propose&quot; and &quot;Set&quot; are buttons&apos; names.</extracomment>
        <translation>本课还没有标记，所以从录音文件的开头播放。在“课程数据设置”（“设置”）中按“建议”即可找出标记。</translation>
    </message>
</context>
<context>
    <name>ReadError</name>
    <message>
        <source>It is a link to a file that is not there</source>
        <extracomment>Why a file cannot be read: it is a symbolic link to nothing.</extracomment>
        <translation>它是指向一个不存在的文件的链接</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <extracomment>Why a file cannot be read: it is a device, a pipe or the like.</extracomment>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>It is larger than %1 MB, more than any file of its kind</source>
        <extracomment>Why a file cannot be read: it is larger than %1 megabytes.</extracomment>
        <translation>它大于 %1 MB，超过了这类文件应有的大小</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <extracomment>An error: the file %1 cannot be read; %2 is the reason.</extracomment>
        <translation>无法打开文件“%1”。%2</translation>
    </message>
</context>
<context>
    <name>SaveOptions</name>
    <message>
        <source>The options file &quot;%1&quot; could not be read when the program started, so the lesson table does not hold what it holds. Write the lesson table over it?</source>
        <extracomment>A question before writing the lesson table over a file (%1) that could not be read at start; Yes writes it.</extracomment>
        <translation>程序启动时无法读取选项文件“%1”，所以课程表中没有它的内容。要用课程表覆盖它吗？</translation>
    </message>
</context>
<context>
    <name>StoreProblemText</name>
    <message>
        <source>The progress store cannot be opened.</source>
        <extracomment>Why the learner&apos;s progress (minutes, scores, reviews) is not being recorded: its database cannot be opened.</extracomment>
        <translation>无法打开学习记录库。</translation>
    </message>
    <message>
        <source>The progress store is damaged; it is left as it is.</source>
        <extracomment>Why progress is not recorded: its database is damaged and is not written over.</extracomment>
        <translation>学习记录库已损坏，保持原样未动。</translation>
    </message>
    <message>
        <source>The progress store was written by a newer PrjQVL; it is left as it is.</source>
        <extracomment>Why progress is not recorded: a newer version of the program made its database.</extracomment>
        <translation>学习记录库由更新版本的 PrjQVL 写入，保持原样未动。</translation>
    </message>
    <message>
        <source>The progress store is read-only.</source>
        <extracomment>Why progress is not recorded: its database cannot be written.</extracomment>
        <translation>学习记录库是只读的。</translation>
    </message>
    <message>
        <source>The progress store is busy in another program.</source>
        <extracomment>Why progress is not recorded: another program holds its database.</extracomment>
        <translation>学习记录库正被另一个程序占用。</translation>
    </message>
    <message>
        <source>The disk of the progress store is full.</source>
        <extracomment>Why progress is not recorded: the disk is full.</extracomment>
        <translation>学习记录库所在的磁盘已满。</translation>
    </message>
    <message>
        <source>The progress store failed: %1</source>
        <extracomment>Why progress is not recorded: the database&apos;s own message (%1).</extracomment>
        <translation>学习记录库出错：%1</translation>
    </message>
    <message>
        <source>What you do now is not kept.</source>
        <extracomment>After the reason why progress is not recorded: this session&apos;s work is not kept.</extracomment>
        <translation>现在的学习不会被记录。</translation>
    </message>
</context>
<context>
    <name>StudyKeyMap</name>
    <message>
        <source>Play or pause</source>
        <extracomment>A row of the key map: what the key does.</extracomment>
        <translation>播放或暂停</translation>
    </message>
    <message>
        <source>5 s back within the lesson</source>
        <extracomment>A row of the key map: 5 seconds back, never before the lesson&apos;s start.</extracomment>
        <translation>在本课内后退 5 秒</translation>
    </message>
    <message>
        <source>5 s forward within the lesson</source>
        <extracomment>A row of the key map: 5 seconds forward, never past the lesson&apos;s end.</extracomment>
        <translation>在本课内前进 5 秒</translation>
    </message>
    <message>
        <source>1 s back</source>
        <extracomment>A row of the key map: 1 second back.</extracomment>
        <translation>后退 1 秒</translation>
    </message>
    <message>
        <source>1 s forward</source>
        <extracomment>A row of the key map: 1 second forward.</extracomment>
        <translation>前进 1 秒</translation>
    </message>
    <message>
        <source>Previous sentence</source>
        <extracomment>A row of the key map: plays the previous sentence from its start.</extracomment>
        <translation>上一句</translation>
    </message>
    <message>
        <source>Next sentence</source>
        <extracomment>A row of the key map: plays the next sentence from its start.</extracomment>
        <translation>下一句</translation>
    </message>
    <message>
        <source>Repeat the sentence from its start</source>
        <extracomment>A row of the key map: the current sentence again.</extracomment>
        <translation>从头重复这一句</translation>
    </message>
    <message>
        <source>Loop the sentence on or off</source>
        <extracomment>A row of the key map: switches the loop over the current sentence.</extracomment>
        <translation>开关单句循环</translation>
    </message>
    <message>
        <source>Shadowing on or off</source>
        <extracomment>A row of the key map: switches shadowing (hear, then repeat aloud in a pause).</extracomment>
        <translation>开关跟读</translation>
    </message>
    <message>
        <source>Slower by 0.05</source>
        <extracomment>A row of the key map: the listening speed 0.05 lower.</extracomment>
        <translation>减慢 0.05</translation>
    </message>
    <message>
        <source>Faster by 0.05</source>
        <extracomment>A row of the key map: the listening speed 0.05 higher.</extracomment>
        <translation>加快 0.05</translation>
    </message>
    <message>
        <source>Speed back to 1.00</source>
        <extracomment>A row of the key map: the normal listening speed again.</extracomment>
        <translation>速度恢复为 1.00</translation>
    </message>
    <message>
        <source>Previous lesson</source>
        <extracomment>A row of the key map: to the previous lesson of the list.</extracomment>
        <translation>上一课</translation>
    </message>
    <message>
        <source>Next lesson</source>
        <extracomment>A row of the key map: to the next lesson of the list.</extracomment>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Larger text in the panes</source>
        <extracomment>A row of the key map: both text panes&apos; letters larger.</extracomment>
        <translation>放大文本</translation>
    </message>
    <message>
        <source>Smaller text in the panes</source>
        <extracomment>A row of the key map: both text panes&apos; letters smaller.</extracomment>
        <translation>缩小文本</translation>
    </message>
    <message>
        <source>Hide or show the Chinese pane</source>
        <extracomment>A row of the key map: hides or shows the lower pane with the Chinese text.</extracomment>
        <translation>隐藏或显示中文窗格</translation>
    </message>
    <message>
        <source>This key map</source>
        <extracomment>A row of the key map: the key that shows this very table.</extracomment>
        <translation>本按键表</translation>
    </message>
    <message>
        <source>the same</source>
        <extracomment>In the key map&apos;s column &quot;In a text pane&quot;: this same key, unchanged, works in a text pane too.</extracomment>
        <translation>同一按键</translation>
    </message>
    <message>
        <source> or </source>
        <extracomment>Between two keys of one row of the key map, as &quot;Ctrl++ or Ctrl+=&quot;. With blanks around it in English.</extracomment>
        <translation> 或 </translation>
    </message>
    <message>
        <source>Key</source>
        <extracomment>The key map&apos;s first column heading: the key to press.</extracomment>
        <translation>按键</translation>
    </message>
    <message>
        <source>In a text pane</source>
        <extracomment>The second column heading: the key to press while typing in a text pane.</extracomment>
        <translation>在文本窗格中</translation>
    </message>
    <message>
        <source>Does</source>
        <extracomment>The third column heading: what the key does.</extracomment>
        <translation>作用</translation>
    </message>
    <message>
        <source>Tab leaves a text pane. Enter presses the button or box that has the focus.</source>
        <extracomment>Under the key map: how the keyboard moves around the window.</extracomment>
        <translation>Tab 键离开文本窗格。Enter 键按下拥有焦点的按钮或复选框。</translation>
    </message>
    <message>
        <source>Blind: bars in place of the text, on or off</source>
        <extracomment>A row of the key map: the text panes show a bar per sentence instead of the text.</extracomment>
        <translation>盲听：用横条代替课文，开或关</translation>
    </message>
    <message>
        <source>Blind: show the sentence being heard</source>
        <extracomment>A row of the key map: with the text hidden, the words of the sentence heard.</extracomment>
        <translation>盲听：显示正在听的句子</translation>
    </message>
    <message>
        <source>Dictation on or off (Enter checks, Tab gives a word)</source>
        <extracomment>A row of the key map: dictation; the key names in brackets stay as they are.</extracomment>
        <translation>听写开或关（回车核对，Tab 提示一个词）</translation>
    </message>
    <message>
        <source>Mark the sentence hard: it comes back in the review</source>
        <extracomment>A row of the key map: the sentence heard goes under review.</extracomment>
        <translation>把这一句标为难句：它会出现在复习中</translation>
    </message>
    <message>
        <source>Progress: minutes, scores, sentences due</source>
        <extracomment>A row of the key map: opens the Progress window.</extracomment>
        <translation>学习进度：分钟数、得分、待复习的句子</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Quorvel English Learning</source>
        <extracomment>The study window&apos;s caption: the program&apos;s title (&quot;Quorvel&quot; is the course&apos;s name).</extracomment>
        <translation>Quorvel 英语学习</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>A check box under the lesson list: the list shows the lessons&apos; titles instead of their numbers.</extracomment>
        <translation>标题</translation>
    </message>
    <message>
        <source>Start</source>
        <extracomment>A 37 px button: the loop&apos;s start is taken from the playing position.</extracomment>
        <translation>起点</translation>
    </message>
    <message>
        <source>End</source>
        <extracomment>A 37 px button: the loop&apos;s end is taken from the playing position.</extracomment>
        <translation>终点</translation>
    </message>
    <message>
        <source>Select</source>
        <extracomment>A 37 px button: shows and switches on the loop (the whole lesson when none was taken).</extracomment>
        <translation>选定</translation>
    </message>
    <message>
        <source>Back</source>
        <extracomment>A 33 px button: to the previous lesson of the list.</extracomment>
        <translation>上一课</translation>
    </message>
    <message>
        <source>Next</source>
        <extracomment>A 33 px button: to the next lesson of the list.</extracomment>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Repeat</source>
        <extracomment>A check box: a lesson that reaches its end starts again instead of going on to the next.</extracomment>
        <translation>重复</translation>
    </message>
    <message>
        <source>Pause</source>
        <extracomment>The study window&apos;s 33 px button while a lesson plays: pauses it.</extracomment>
        <translation>暂停</translation>
    </message>
    <message>
        <source>AMT</source>
        <extracomment>A 49 px check box: lessons chosen later are shown reflowed (broken lines joined). A short abbreviation.</extracomment>
        <translation>排版</translation>
    </message>
    <message>
        <source>Set</source>
        <extracomment>A 33 px button: opens the window &quot;Datum Setting&quot;, where lesson data is prepared.</extracomment>
        <translation>设置</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>A 33 px button: saves and ends the program.</extracomment>
        <translation>退出</translation>
    </message>
    <message>
        <source>Analysing the voice file</source>
        <extracomment>The name a screen reader gives the thin progress line above the slider.</extracomment>
        <translation>正在分析录音文件</translation>
    </message>
    <message>
        <source> (no sound output)</source>
        <extracomment>Added to the study window&apos;s caption while no sound server can be reached: the lesson plays silently. Begins with a space in English.</extracomment>
        <translation>（无声音输出）</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>The caption of &quot;Select&quot; while the loop is on: a click switches it off.</extracomment>
        <translation>清除</translation>
    </message>
    <message>
        <source>Play</source>
        <extracomment>The same button while playback is paused or stopped: plays on.</extracomment>
        <translation>播放</translation>
    </message>
    <message>
        <source>No voice file is open.</source>
        <extracomment>Why &quot;Propose&quot; or &quot;Snap&quot; did nothing: no voice file is open.</extracomment>
        <translation>没有打开录音文件。</translation>
    </message>
    <message>
        <source>Keys</source>
        <extracomment>The caption of the key map window.</extracomment>
        <translation>按键</translation>
    </message>
    <message>
        <source>The lesson table could not be saved to the options file. Close without saving it?</source>
        <extracomment>A question on closing when prjqvl.ini could not be written; Yes closes all the same.</extracomment>
        <translation>课程表无法保存到选项文件。不保存就关闭吗？</translation>
    </message>
    <message>
        <source>The English text has changes that are not saved. Save them?</source>
        <extracomment>A question on closing (with &quot;Auto&quot; off) about the edited English text; Yes saves it.</extracomment>
        <translation>英文文本有未保存的修改。要保存吗？</translation>
    </message>
    <message>
        <source>The Chinese text has changes that are not saved. Save them?</source>
        <extracomment>A question on closing (with &quot;Auto&quot; off) about the edited Chinese text; Yes saves it.</extracomment>
        <translation>中文文本有未保存的修改。要保存吗？</translation>
    </message>
    <message>
        <source>The texts could not be saved. Close without saving them?</source>
        <extracomment>A question on closing when an edited text could not be saved; Yes closes all the same.</extracomment>
        <translation>文本无法保存。不保存就关闭吗？</translation>
    </message>
</context>
<context>
    <name>TFormPropose</name>
    <message>
        <source>Proposed Marks</source>
        <extracomment>The caption of the window that lists the proposed marks for review.</extracomment>
        <translation>建议的标记</translation>
    </message>
    <message>
        <source>From lesson</source>
        <extracomment>The label before the chooser of the first lesson to propose marks for.</extracomment>
        <translation>起始课</translation>
    </message>
    <message>
        <source>Propose</source>
        <extracomment>A button: proposes the marks again, from the chosen lesson on.</extracomment>
        <translation>建议</translation>
    </message>
    <message>
        <source>Lesson</source>
        <extracomment>A column heading of the proposals: the lesson&apos;s number, with a tick to keep it.</extracomment>
        <translation>课</translation>
    </message>
    <message>
        <source>Start</source>
        <extracomment>A column heading: the proposed start mark.</extracomment>
        <translation>起点</translation>
    </message>
    <message>
        <source>End</source>
        <extracomment>A column heading: the proposed end mark.</extracomment>
        <translation>终点</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>A column heading: the lesson&apos;s title.</extracomment>
        <translation>标题</translation>
    </message>
    <message>
        <source>Sure</source>
        <extracomment>A column heading: how sure the proposal is (a figure).</extracomment>
        <translation>把握</translation>
    </message>
    <message>
        <source>Play</source>
        <extracomment>A button: plays the chosen proposal from its start to its end.</extracomment>
        <translation>播放</translation>
    </message>
    <message>
        <source>Apply</source>
        <extracomment>A button: stores the ticked proposals into the lesson table.</extracomment>
        <translation>应用</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>A button: closes the review.</extracomment>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Lesson %1</source>
        <extracomment>An entry of the chooser &quot;From lesson&quot;: the lesson&apos;s number.</extracomment>
        <translation>第 %1 课</translation>
    </message>
    <message>
        <source>The voice file is not analysed yet: propose again once it is.</source>
        <extracomment>&quot;Propose&quot; before the voice file&apos;s pauses are known: it is still being analysed.</extracomment>
        <translation>录音文件尚未分析完：分析完后请再建议一次。</translation>
    </message>
    <message numerus="yes">
        <source>%n lesson(s) proposed in %1.</source>
        <extracomment>After &quot;Propose&quot;: how many lessons got proposed marks, and from which voice file.</extracomment>
        <translation>
            <numerusform>已从 %1 建议了 %n 课的标记。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Marks of %n lesson(s) stored; &quot;PrjQVL.ini&quot; writes them.</source>
        <extracomment>After &quot;Apply&quot;: the lessons whose marks went into the lesson table, which the button &quot;PrjQVL.ini&quot; (a file name, kept as it is) writes to disk.</extracomment>
        <translation>
            <numerusform>已存入 %n 课的标记；按“PrjQVL.ini”写入文件。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TFormSet</name>
    <message>
        <source>Datum Setting</source>
        <extracomment>The caption of the window where lesson data is prepared (voice file, marks, texts).</extracomment>
        <translation>课程数据设置</translation>
    </message>
    <message>
        <source>Forward</source>
        <extracomment>A 75 px button that goes to the PREVIOUS lesson (its English name is odd, keep the meaning &quot;previous lesson&quot;).</extracomment>
        <translation>上一课</translation>
    </message>
    <message>
        <source>Next Lesson</source>
        <extracomment>A 73 px button: to the next lesson.</extracomment>
        <translation>下一课</translation>
    </message>
    <message>
        <source>Start</source>
        <extracomment>The frame holding the lesson&apos;s start mark: its nudges and its time fields.</extracomment>
        <translation>起点</translation>
    </message>
    <message>
        <source>&lt;&lt;       1 second</source>
        <extracomment>An 89 px button: moves the mark 1 second earlier. The blanks spread the text over the button.</extracomment>
        <translation>&lt;&lt;       1 秒</translation>
    </message>
    <message>
        <source>1 second       &gt;&gt;</source>
        <extracomment>An 89 px button: moves the mark 1 second later. The blanks spread the text over the button.</extracomment>
        <translation>1 秒       &gt;&gt;</translation>
    </message>
    <message>
        <source>At</source>
        <extracomment>A 25 px button: plays from the mark (&quot;Start&quot; frame) or takes the typed end mark (&quot;End&quot; frame).</extracomment>
        <translation>到</translation>
    </message>
    <message>
        <source>&lt;&lt;  50 ms</source>
        <extracomment>A 57 px button: moves the mark 50 milliseconds earlier.</extracomment>
        <translation>&lt;&lt;  50 毫秒</translation>
    </message>
    <message>
        <source>50 ms  &gt;&gt;</source>
        <extracomment>A 57 px button: moves the mark 50 milliseconds later.</extracomment>
        <translation>50 毫秒  &gt;&gt;</translation>
    </message>
    <message>
        <source>Int</source>
        <extracomment>A 25 px button: rounds the typed mark down to whole 50 ms steps.</extracomment>
        <translation>取整</translation>
    </message>
    <message>
        <source>m</source>
        <extracomment>The unit after the minutes field of a mark (minutes), one letter.</extracomment>
        <translation>分</translation>
    </message>
    <message>
        <source>s</source>
        <extracomment>The unit after the seconds field of a mark (seconds), one letter.</extracomment>
        <translation>秒</translation>
    </message>
    <message>
        <source>Voice File Select</source>
        <extracomment>The label before the chooser of the lesson&apos;s voice file (the recording).</extracomment>
        <translation>选择录音文件</translation>
    </message>
    <message>
        <source>Mark Start</source>
        <extracomment>A 65 px button: the start mark is taken from the playing position.</extracomment>
        <translation>标记起点</translation>
    </message>
    <message>
        <source>Ok</source>
        <extracomment>A 25 px button: stores the voice file and both marks into the current lesson.</extracomment>
        <translation>确定</translation>
    </message>
    <message>
        <source>Mark End</source>
        <extracomment>A 59 px button: the end mark is taken from the playing position.</extracomment>
        <translation>标记终点</translation>
    </message>
    <message>
        <source>Play / Pause</source>
        <extracomment>A 73 px button: pauses or resumes playback.</extracomment>
        <translation>播放 / 暂停</translation>
    </message>
    <message>
        <source>Save Text</source>
        <extracomment>The frame of the buttons that save the lesson&apos;s texts.</extracomment>
        <translation>保存文本</translation>
    </message>
    <message>
        <source>English</source>
        <extracomment>A 41 px button: saves the English text as edited.</extracomment>
        <translation>英文</translation>
    </message>
    <message>
        <source>Chinese</source>
        <extracomment>A 41 px button: saves the Chinese text as edited.</extracomment>
        <translation>中文</translation>
    </message>
    <message>
        <source>Auto</source>
        <extracomment>A check box: edited texts are saved by themselves on a lesson change or on closing.</extracomment>
        <translation>自动</translation>
    </message>
    <message>
        <source>Save Options</source>
        <extracomment>The frame of the button &quot;PrjQVL.ini&quot;, which writes the lesson table to its file now.</extracomment>
        <translation>保存选项</translation>
    </message>
    <message>
        <source>End</source>
        <extracomment>The frame holding the lesson&apos;s end mark: its nudges and its time fields.</extracomment>
        <translation>终点</translation>
    </message>
    <message>
        <source>Thr</source>
        <extracomment>A 25 px button: copies the end mark&apos;s fields into the start mark, so the next lesson starts where the last one ended. Not &quot;listen&quot;.</extracomment>
        <translation>接续</translation>
    </message>
    <message>
        <source>Snap</source>
        <extracomment>A 49 px button: moves both marks into the pauses just beside the lesson&apos;s speech.</extracomment>
        <translation>吸附</translation>
    </message>
    <message>
        <source>Propose</source>
        <extracomment>A 65 px button: proposes marks for the lessons of the voice file, for review.</extracomment>
        <translation>建议</translation>
    </message>
    <message>
        <source>The voice file is not analysed yet: nothing to snap to.</source>
        <extracomment>&quot;Snap&quot; before the voice file&apos;s pauses are known: it is still being analysed.</extracomment>
        <translation>录音文件尚未分析完：没有可吸附的停顿。</translation>
    </message>
    <message>
        <source>No pause within 1.5 s of the start mark: it stays.</source>
        <extracomment>Beside &quot;Snap&quot;: no pause was found near the start mark, so it was not moved.</extracomment>
        <translation>起点标记 1.5 秒内没有停顿：标记不变。</translation>
    </message>
    <message>
        <source>No pause within 1.5 s of the end mark: it stays.</source>
        <extracomment>Beside &quot;Snap&quot;: no pause was found near the end mark, so it was not moved.</extracomment>
        <translation>终点标记 1.5 秒内没有停顿：标记不变。</translation>
    </message>
    <message>
        <source>Both marks sit in the pauses beside the lesson&apos;s speech.</source>
        <extracomment>Beside &quot;Snap&quot;: both marks already lie in the pauses before and after the speech.</extracomment>
        <translation>两个标记都已位于本课语音两侧的停顿中。</translation>
    </message>
</context>
<context>
    <name>Waveform</name>
    <message>
        <source>%1 s</source>
        <extracomment>A time mark on the waveform&apos;s scale: %1 seconds.</extracomment>
        <translation>%1 秒</translation>
    </message>
</context>
<context>
    <name>WriteConsent</name>
    <message>
        <source>&quot;%1&quot; is a link to &quot;%2&quot;, outside the course folder. Write to &quot;%2&quot;?</source>
        <extracomment>Before saving a text or the lesson table: its file in the course (%1) is a link to a file outside the course folder (%2). Yes writes that file.</extracomment>
        <translation>“%1”是指向课程文件夹之外的“%2”的链接。要写入“%2”吗？</translation>
    </message>
</context>
<context>
    <name>qvl::ProgressWindow</name>
    <message>
        <source>Progress</source>
        <extracomment>The caption of the window with the learner&apos;s progress.</extracomment>
        <translation>学习进度</translation>
    </message>
    <message>
        <source>Minutes listened, last 30 days</source>
        <extracomment>The title of a bar chart: minutes listened on each of the last 30 days.</extracomment>
        <translation>近 30 天每天听的分钟数</translation>
    </message>
    <message>
        <source>Dictation scores per lesson (%)</source>
        <extracomment>The title of a bar chart: each lesson&apos;s dictation score in percent.</extracomment>
        <translation>各课听写得分（%）</translation>
    </message>
    <message numerus="yes">
        <source>%n sentence(s) due for review today</source>
        <extracomment>How many sentences the review schedule asks to practise today.</extracomment>
        <translation>
            <numerusform>今天有 %n 个句子待复习</numerusform>
        </translation>
    </message>
    <message>
        <source>Days studied in the last 30 days: %1</source>
        <extracomment>On how many of the last 30 days the learner studied.</extracomment>
        <translation>近 30 天学习天数：%1</translation>
    </message>
</context>
</TS>
