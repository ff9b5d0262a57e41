<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TRegistryFile</name>
    <message>
        <source>файл повреждён</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2.</source>
        <translation>The file %1 could not be read: %2.</translation>
    </message>
    <message>
        <source>Файл %1 не изменён: %2. Исправьте или удалите его и повторите регистрацию.</source>
        <translation>The file %1 is unchanged: %2. Correct or delete it and register again.</translation>
    </message>
    <message>
        <source>Файл %1 не изменён: не удалось записать в него путь «%2», не затронув остальных значений.</source>
        <translation>The file %1 is unchanged: the path “%2” could not be written to it without touching its other values.</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1.</source>
        <translation>The folder %1 could not be created.</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2.</source>
        <translation>The file %1 could not be written: %2.</translation>
    </message>
</context>
<context>
    <name>TUpdateCentreForm</name>
    <message>
        <source>Центр обновлений Tervani</source>
        <translation>Tervani Update Centre</translation>
    </message>
    <message>
        <source>Программа: %1</source>
        <translation>Program: %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;В Linux программа обновляется вместе с системой или вручную:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;если она установлена пакетом дистрибутива, новая версия приходит с обновлениями системы (например, &lt;code&gt;sudo apt update &amp;amp;&amp;amp; sudo apt upgrade&lt;/code&gt;);&lt;/li&gt;&lt;li&gt;если она собрана из исходных текстов или установлена архивом, новую версию собирают или устанавливают так же, как текущую.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;p&gt;On Linux the program is updated together with the system or by hand:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;when it is installed from a distribution package, a new version arrives with the system&apos;s updates (for example, &lt;code&gt;sudo apt update &amp;amp;&amp;amp; sudo apt upgrade&lt;/code&gt;);&lt;/li&gt;&lt;li&gt;when it was built from the source code or installed from an archive, a new version is built or installed the same way as the current one.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Новые версии публикуются на сайте %1.&lt;/p&gt;</source>
        <translation>&lt;p&gt;New versions are published at %1.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Сама программа ничего не скачивает и не устанавливает.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The program itself downloads and installs nothing.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
