<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>DayNews</name>
    <message numerus="yes">
        <source>Запасная жизнь потрачена, осталось запасных жизней: %n</source>
        <extracomment>a screen reader says it as a spare life is spent; %n is the number of spare lives left</extracomment>
        <translation>
            <numerusform>Spare life used, %n spare life left</numerusform>
            <numerusform>Spare life used, %n spare lives left</numerusform>
        </translation>
    </message>
    <message>
        <source>Время игры вышло</source>
        <translation>Play time is over</translation>
    </message>
    <message>
        <source>Питомца задело</source>
        <translation>The pet was hit</translation>
    </message>
    <message>
        <source>Проснулся</source>
        <translation>Woke up</translation>
    </message>
    <message>
        <source>Питомец вылупился</source>
        <translation>The pet has hatched</translation>
    </message>
    <message>
        <source>Взошла луна</source>
        <translation>The moon is up</translation>
    </message>
    <message>
        <source>Взошло солнце</source>
        <translation>The sun is up</translation>
    </message>
    <message>
        <source>Идёт робот</source>
        <translation>The robot is coming</translation>
    </message>
    <message>
        <source>Робот ушёл</source>
        <translation>The robot has gone</translation>
    </message>
    <message>
        <source>Время игры началось</source>
        <translation>Play time has begun</translation>
    </message>
</context>
<context>
    <name>DesktopBell</name>
    <message>
        <source>Мишень попала в питомца</source>
        <translation>The target hit the pet</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>sitost</source>
        <translation>satiety</translation>
    </message>
    <message>
        <source>bodrost</source>
        <translation>vigour</translation>
    </message>
    <message>
        <source>Лечить</source>
        <translation>Heal</translation>
    </message>
    <message>
        <source>Кормить</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>Робот</source>
        <translation>Robot</translation>
    </message>
    <message>
        <source>Играть</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Ходить</source>
        <translation>Walk</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Спать</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Умереть</source>
        <translation>Die</translation>
    </message>
    <message>
        <source>Бодрость</source>
        <translation>Vigour</translation>
    </message>
    <message>
        <source>Сытость</source>
        <translation>Satiety</translation>
    </message>
    <message>
        <source>Питомец</source>
        <translation>Pet</translation>
    </message>
    <message>
        <source>Запасная жизнь 1</source>
        <translation>Spare life 1</translation>
    </message>
    <message>
        <source>Запасная жизнь 2</source>
        <translation>Spare life 2</translation>
    </message>
    <message>
        <source>Запасная жизнь 3</source>
        <translation>Spare life 3</translation>
    </message>
    <message>
        <source>Солнце</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Еда</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>Часы</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>Замок</source>
        <translation>Padlock</translation>
    </message>
    <message>
        <source>Мишень</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Вылупляется из яйца</source>
        <translation>Hatching from the egg</translation>
    </message>
    <message>
        <source>Гуляет</source>
        <translation>Walking</translation>
    </message>
    <message>
        <source>Спит</source>
        <translation>Sleeping</translation>
    </message>
    <message>
        <source>Ест кашу</source>
        <translation>Eating porridge</translation>
    </message>
    <message>
        <source>Ест мороженое</source>
        <translation>Eating ice cream</translation>
    </message>
    <message>
        <source>Пьёт напиток</source>
        <translation>Drinking</translation>
    </message>
    <message>
        <source>Ест</source>
        <translation>Eating</translation>
    </message>
    <message>
        <source>Голоден и просит есть</source>
        <translation>Hungry, asking for food</translation>
    </message>
    <message>
        <source>Принимает лекарство</source>
        <translation>Taking medicine</translation>
    </message>
    <message>
        <source>Играет с роботом</source>
        <translation>Playing with the robot</translation>
    </message>
    <message>
        <source>Уворачивается от падающих предметов</source>
        <translation>Dodging the falling things</translation>
    </message>
    <message>
        <source>Умер</source>
        <translation>Dead</translation>
    </message>
    <message>
        <source>Луна</source>
        <translation>Moon</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Меню</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Каша</source>
        <translation>Porridge</translation>
    </message>
    <message>
        <source>Мороженое</source>
        <translation>Ice cream</translation>
    </message>
    <message>
        <source>Напиток</source>
        <translation>Drink</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 %2 из %3</source>
        <extracomment>a gauge as a screen reader says it: its heading, its value and its greatest value</extracomment>
        <translation>%1 %2 of %3</translation>
    </message>
</context>
</TS>
